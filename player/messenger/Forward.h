#pragma once

namespace KOLVO {

class DefaultMessageQueue;
class Message;
class MessageDefer;
class MessageQueue;
class Messenger;
class MessengerContext;
class MessengerFactory;
class MessengerFactoryMapper;
class OnMessage;
class ScriptStore;
template<class R>
class DeferrableMessage;

// Classes of the layers above that the factory templates name by default.
class MessengerRecursiveState;
class MessengerStateGraph;

} // namespace KOLVO
