/*
 * Declares core classes by name, so headers that need only pointers or references to them can skip
 * the full definitions.
 */
#pragma once

namespace KOLVO {

class ByteString;
class Clock;
class ErrorRoot;
class ErrorTree;
class Exception;
class Object;
class ObjectFactory;
class ObjectFactoryArgs;
class ObjectRegistry;
class RangeException;
class RecursiveObjectFactory;
class ReportedError;
class SharedLock;
class Stream;
class String;
class SubString;
class TextEncoding;
class Thread;
template<class T>
class RefPointer;

} // namespace KOLVO
