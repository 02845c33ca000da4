/*
 * Tests the delayed message queue, and the messages that search for a responder, on a clock the
 * tests move by hand. A posted message waits in the queue, which observes the updater while it
 * holds any. A tick delivers what has fallen due, and a delivery writes a name into g_delivered,
 * the shared list that the tests compare and clear before each run. The queue reaches the updater
 * through the script context, so clock, updater and context are in place before it is used.
 */
#include "app/Updater.h"
#include "core/Clock.h"
#include "messenger/DefaultMessageQueue.h"
#include "messenger/DeferrableMessage.h"
#include "messenger/MessengerContext.h"
#include "support/SleepingLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

std::vector<std::string> g_delivered;

// Delivery appends the name to g_delivered. With a queue given, it also posts a second message
// from inside the delivery; that one gets no queue, so "a" leads to "a+" and the chain ends there.
class Recorded : public Message {
public:
    explicit Recorded(std::string name, DefaultMessageQueue* repost = nullptr)
        : m_name(std::move(name))
        , m_repost(repost)
    {
    }
    int Deliver(Object* target) override
    {
        g_delivered.push_back(m_name);
        if (m_repost)
            m_repost->Post(RefPointer<Message>(new Recorded(m_name + "+")), 0);
        return kActionDone;
    }

private:
    std::string m_name;
    DefaultMessageQueue* m_repost;
};

// Only the updater matters to a queue.
class ClockContext : public MessengerContext {
public:
    bool ResolveFile(const Fragment&, Path&) override { return false; }
    Script* GetScript(const Fragment&) override { return nullptr; }
    ScriptStore* GetVarStore() override { return nullptr; }
    ScriptStore* GetUserStore() override { return nullptr; }
    ScriptStore* GetSharedStore() override { return nullptr; }
    void Quit(bool) override { }
    Updater* GetUpdater() override { return updater.Get(); }

    RefPointer<DefaultUpdater> updater;
};

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_delivered.clear();
        SetClock(&clock);
        context.updater = new DefaultUpdater;
        SetScriptContext(&context);
        owner = new Holder;
        queue = new DefaultMessageQueue;
        ASSERT_TRUE(owner->Adopt(queue.Get()));
    }
    // Undoes SetUp backwards: the queue and its owner go while the context, the updater and the
    // clock are still installed.
    void TearDown() override
    {
        queue = nullptr;
        owner = nullptr;
        SetScriptContext(nullptr);
        context.updater = nullptr;
        SetClock(nullptr);
    }
    // The clock has to move before the tick, which delivers what is due at the present time. The
    // other way round, messages would come a frame late.
    void Frame(uint32_t milliseconds)
    {
        clock.Advance(milliseconds);
        context.updater->Tick();
    }

    class Holder : public virtual Object { };

    FixedClock clock { 5000 };
    ClockContext context;
    RefPointer<Holder> owner;
    RefPointer<DefaultMessageQueue> queue;
};

} // namespace

TEST_F(MessageQueueTest, DeliversByDueTimeThenPostingOrder)
{
    queue->Post(RefPointer<Message>(new Recorded("fifty")), 50);
    queue->Post(RefPointer<Message>(new Recorded("twenty")), 20);
    queue->Post(RefPointer<Message>(new Recorded("twenty again")), 20);
    EXPECT_EQ(queue->Subject(), context.updater.Get());

    // The frames end 10, 20 and 50 ms after posting. Nothing is due at 10, both messages of 20 ms
    // go out together in posting order, and the one posted first comes last.
    Frame(10);
    EXPECT_TRUE(g_delivered.empty());
    Frame(10);
    EXPECT_EQ(g_delivered, (std::vector<std::string> { "twenty", "twenty again" }));
    Frame(30);
    EXPECT_EQ(g_delivered, (std::vector<std::string> { "twenty", "twenty again", "fifty" }));
}

TEST_F(MessageQueueTest, StopsObservingWhenEmptyAndPostingAttachesAgain)
{
    queue->Post(RefPointer<Message>(new Recorded("a")), 0);
    Frame(10);
    EXPECT_EQ(g_delivered.size(), 1u);
    EXPECT_EQ(queue->Subject(), nullptr);
    EXPECT_TRUE(context.updater->Observers().empty());

    // The delay counts from the time of posting, not from the last tick.
    Frame(100);
    // Posted at 110 ms with a delay of 15, it is due at 125: the frame at 120 passes it by and the
    // one at 130 delivers it. Counted from the queue's last delivery at 10 ms, it would go out a
    // frame too early.
    queue->Post(RefPointer<Message>(new Recorded("b")), 15);
    EXPECT_EQ(queue->Subject(), context.updater.Get());
    Frame(10);
    EXPECT_EQ(g_delivered.size(), 1u);
    Frame(10);
    EXPECT_EQ(g_delivered.back(), "b");
}

TEST_F(MessageQueueTest, MessagePostedDuringDeliveryWaitsForTheNextPass)
{
    queue->Post(RefPointer<Message>(new Recorded("a", queue.Get())), 0);
    Frame(10);
    // The repost has no delay and is due at once, yet the running pass leaves it pending.
    // Otherwise a message that keeps reposting itself could hold the tick for good.
    EXPECT_EQ(g_delivered, (std::vector<std::string> { "a" }));
    EXPECT_EQ(queue->PendingCount(), 1u);
    Frame(10);
    EXPECT_EQ(g_delivered, (std::vector<std::string> { "a", "a+" }));
}

namespace {

class Responder {
public:
    virtual ~Responder() = default;
    virtual bool Answer(int code) = 0;
};

class Node : public virtual Object {
public:
    explicit Node(std::string name)
        : name(std::move(name))
    {
    }
    std::string name;
};

class RespondingNode : public Node, public Responder {
public:
    RespondingNode(std::string name, bool answer)
        : Node(std::move(name))
        , m_answer(answer)
    {
    }
    bool Answer(int) override
    {
        g_delivered.push_back(name);
        return m_answer;
    }

private:
    bool m_answer;
};

class DeferNode : public Node, public MessageDefer {
public:
    DeferNode(std::string name, Object* next)
        : Node(std::move(name))
        , next(next)
    {
    }
    Object* NextTarget(Message&) override
    {
        g_delivered.push_back(name);
        return next;
    }
    Object* next;
};

class Query : public DeferrableMessage<Responder> {
protected:
    // A refusal is returned as kActionFailed, on which the search goes on to a defer instead of
    // ending there.
    int DeliverTo(Responder& responder) override { return responder.Answer(7) ? kActionDone : kActionFailed; }
};

} // namespace

TEST(DeferrableMessage, FindsResponderOrFollowsDefers)
{
    struct Case {
        const char* what;
        bool nearAnswers;
        bool withNear;
        bool withDefer;
        bool deferLoops;
        int result;
        std::vector<std::string> visits;
    };
    const Case cases[] = {
        { "responder beside the target answers", true, true, true, false, kActionDone, { "near" } },
        { "a refusal moves on to the defer", false, true, true, false, kActionDone, { "near", "defer", "far" } },
        { "no responder near: the defer leads on", true, false, true, false, kActionDone, { "defer", "far" } },
        { "neither responder nor defer", true, false, false, false, kActionFailed, {} },
        { "a defer that leads back is asked once", false, true, true, true, kActionFailed,
            { "near", "defer", "near" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_delivered.clear();
        // near is a child of the target and defer a child of the root, so defer is found one level
        // further up. far is outside the tree and is reached through defer alone. When defer leads
        // back to the target, near is asked again but defer is not, and the search fails.
        RefPointer<Node> root(new Node("root"));
        RefPointer<Node> target(new Node("target"));
        RefPointer<RespondingNode> far(new RespondingNode("far", true));
        ASSERT_TRUE(root->Adopt(target.Get()));
        if (c.withNear) {
            ASSERT_TRUE(target->Adopt(new RespondingNode("near", c.nearAnswers)));
        }
        if (c.withDefer) {
            ASSERT_TRUE(root->Adopt(new DeferNode("defer", c.deferLoops ? target.Get() : far.Get())));
        }
        RefPointer<Query> query(new Query);
        EXPECT_EQ(query->Deliver(target.Get()), c.result);
        EXPECT_EQ(g_delivered, c.visits);
    }
}

namespace {

// The delivery times of one message posted with a delay on a clock of a
// rate, by a loop that ticks every 10 ms or one that sleeps past the ticks
// during which the queue says it is quiet.
std::vector<uint32_t> DeliveryTimes(float delay, float rate, bool sleeping)
{
    FixedClock clock { 7000 };
    SetClock(&clock);
    ClockContext context;
    context.updater = new DefaultUpdater;
    context.updater->SetRate(rate);
    SetScriptContext(&context);
    struct Holder : public virtual Object { };
    RefPointer<Holder> owner(new Holder);
    RefPointer<DefaultMessageQueue> queue(new DefaultMessageQueue);
    owner->Adopt(queue.Get());
    g_delivered.clear();
    queue->Post(RefPointer<Message>(new Recorded("a")), delay);
    queue->Post(RefPointer<Message>(new Recorded("b")), delay * 3 + 5);
    std::vector<uint32_t> times;
    Testing::RunTicks(
        clock, 10000, sleeping, [&] { return context.updater->QuietFor(); },
        [&](uint32_t elapsed) {
            size_t before = g_delivered.size();
            context.updater->Tick();
            // Adds the tick's time once for each message delivered in it, so two in one tick give
            // the same time twice.
            times.insert(times.end(), g_delivered.size() - before, elapsed);
        });
    queue = nullptr;
    owner = nullptr;
    SetScriptContext(nullptr);
    SetClock(nullptr);
    return times;
}

} // namespace

TEST(MessageQueueSleep, ASleepingLoopDeliversOnTheTicksOfOneThatNeverSleeps)
{
    // Delays such as 15 and 95 end between two ticks of 10 ms, and the rate moves the due time
    // too: 100 ms at rate 0.5 take 200 on the clock. A sleep past the due tick would show as a
    // later time.
    for (float rate : { 1.0f, 2.0f, 0.5f, 0.3f })
        for (float delay : { 0.0f, 15.0f, 20.0f, 95.0f, 100.0f, 1000.0f, 2499.5f }) {
            SCOPED_TRACE(std::to_string(rate) + " " + std::to_string(delay));
            std::vector<uint32_t> every = DeliveryTimes(delay, rate, false);
            // Two empty lists would be equal and prove nothing.
            EXPECT_FALSE(every.empty());
            EXPECT_EQ(DeliveryTimes(delay, rate, true), every);
        }
}

TEST_F(MessageQueueTest, QuietUntilTheFirstMessageFallsDue)
{
    EXPECT_EQ(queue->QuietFor(), kUpdateNotDue);
    queue->Post(RefPointer<Message>(new Recorded("a")), 100);
    // The answer may stop short of the due time by up to 10 ms but must stay below it, as a loop
    // may sleep through all the time it is given.
    EXPECT_GE(queue->QuietFor(), 90u);
    EXPECT_LT(queue->QuietFor(), 100u);
    // A clock that stands never brings it due.
    context.updater->SetRate(0);
    EXPECT_EQ(queue->QuietFor(), kUpdateNotDue);
    context.updater->SetRate(1);
    clock.Advance(100);
    EXPECT_EQ(queue->QuietFor(), kUpdateEveryTick);
}
