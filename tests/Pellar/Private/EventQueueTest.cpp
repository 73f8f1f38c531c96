#include <Pellar/Private/EventQueue.h>

#include <gmock/gmock.h>

#include <future>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

using namespace pel;

/// Stands in for standard output, and tells when the first line has been flushed.
class OutputWatch : std::stringbuf {
public:
    ~OutputWatch() override { std::cout.rdbuf(usual); }

    std::string FirstLine() { return line.get_future().get(); }

private:
    int sync() override
    {
        std::call_once(once, [this] { line.set_value(str()); });
        return 0;
    }

    std::once_flag once;
    std::promise<std::string> line;
    std::streambuf* usual = std::cout.rdbuf(this);
};

EventBatch Numbered(int number)
{
    VXR::struVxrEventInfo event{};
    event.iEventType = number;
    EventBatch one;
    one.push_back(event, nullptr);
    return one;
}

std::vector<int> PopNumbers(EventQueue& queue)
{
    EventBatch batch;
    queue.PopAll(batch);
    std::vector<int> numbers;
    for (const auto& event : batch)
        numbers.push_back(event.iEventType);
    return numbers;
}

std::string WaitLine(const std::string& text, const std::thread& thread)
{
    std::ostringstream line;
    line << text << "\xA3\xACthread id: " << thread.get_id() << '\n';
    return line.str();
}

TEST(EventQueue, APushWaitsWhileItIsFull)
{
    OutputWatch output;
    EventQueue queue(2);
    queue.Push(Numbered(1));
    queue.Push(Numbered(2));
    std::thread pusher([&] { queue.Push(Numbered(3)); });
    EXPECT_EQ(output.FirstLine(), WaitLine("full, waiting", pusher));
    EXPECT_THAT(PopNumbers(queue), testing::ElementsAre(1, 2));
    pusher.join();
    EXPECT_THAT(PopNumbers(queue), testing::ElementsAre(3));
}

TEST(EventQueue, APopWaitsWhileItIsEmpty)
{
    OutputWatch output;
    EventQueue queue(2);
    std::thread popper([&] { EXPECT_THAT(PopNumbers(queue), testing::ElementsAre(1)); });
    EXPECT_EQ(output.FirstLine(), WaitLine("empty,waiting", popper));
    queue.Push(Numbered(1));
    popper.join();
}

} // namespace
