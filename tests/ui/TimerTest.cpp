/*
 * Tests wcsTimer against the headless toolkit's simulated clock. Timers tick only inside
 * AdvanceTime, in time order across all the running timers. Start or SetInterval restarts the
 * wait, and a tick may stop or destroy timers. A timer stops when the toolkit it runs on goes
 * away. The fixture's Note builds a callback that records the timer's name and the toolkit time of
 * each tick.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/HeadlessTest.h"
#include "ui/wcsTimer.h"

namespace {

class TimerTest : public HeadlessTest {
 protected:
  // "name@time" for every tick, in order.
  std::vector<std::string> ticks;
  std::function<void()> Note(const std::string& name) {
    // Captures this for ticks and toolkit, so the returned callback must not outlive the fixture.
    return [this, name] { ticks.push_back(name + "@" + std::to_string(toolkit.Time())); };
  }
};

TEST_F(TimerTest, TimersTickOnlyAsTimeIsAdvancedEarliestFirst) {
  wcsTimer clock(1000, Note("clock"));
  wcsTimer blink(300, Note("blink"));
  clock.Start();
  blink.Start();
  EXPECT_TRUE(ticks.empty());
  toolkit.AdvanceTime(999);
  // 999 ms reaches blink at 300, 600 and 900, but not clock's first tick at 1000.
  EXPECT_EQ(ticks, (std::vector<std::string>{"blink@300", "blink@600", "blink@900"}));
  ticks.clear();
  // From 999 to 2200 the ticks interleave by time: clock at 1000 and 2000, blink every 300 ms from
  // 1200 to 2100.
  toolkit.AdvanceTime(1201);
  EXPECT_EQ(ticks, (std::vector<std::string>{"clock@1000", "blink@1200", "blink@1500", "blink@1800",
                                             "clock@2000", "blink@2100"}));
  EXPECT_EQ(toolkit.Time(), 2200);
  blink.Stop();
  ticks.clear();
  toolkit.AdvanceTime(1000);
  EXPECT_EQ(ticks, (std::vector<std::string>{"clock@3000"}));
  EXPECT_TRUE(clock.IsRunning());
  EXPECT_FALSE(blink.IsRunning());
}

TEST_F(TimerTest, StartingAgainOrChangingTheIntervalStartsTheWaitAfresh) {
  wcsTimer idle(500, Note("idle"));
  idle.Start();
  toolkit.AdvanceTime(400);
  // Start on a running timer resets the wait: the tick due at 500 never happens and the next falls
  // due at 900.
  idle.Start();  // the user did something: wait the whole interval again
  toolkit.AdvanceTime(400);
  EXPECT_TRUE(ticks.empty());
  toolkit.AdvanceTime(100);
  // The tick at 900 has just happened. The new 50 ms interval counts from 900 and gives ticks at
  // 950 and 1000.
  idle.SetInterval(50);
  toolkit.AdvanceTime(100);
  EXPECT_EQ(ticks, (std::vector<std::string>{"idle@900", "idle@950", "idle@1000"}));
  // An interval under a millisecond is a millisecond.
  idle.SetInterval(0);
  EXPECT_EQ(idle.Interval(), 1);
}

TEST_F(TimerTest, ATickMayStopOrDestroyTimers) {
  auto once = std::make_unique<wcsTimer>(100);
  once->SetSingleShot(true);
  once->SetOnTick(Note("once"));
  once->Start();
  wcsTimer countdown(10);
  int left = 3;
  countdown.SetOnTick([&] {
    ticks.push_back("left " + std::to_string(--left));
    if (left == 0) countdown.Stop();
  });
  countdown.Start();
  auto victim = std::make_unique<wcsTimer>(20, Note("victim"));
  victim->Start();
  wcsTimer killer(15, [&] { victim.reset(); });
  killer.SetSingleShot(true);
  killer.Start();
  toolkit.AdvanceTime(1000);
  // Trace: countdown ticks at 10, 20 and 30, then stops itself. Killer fires at 15 and destroys
  // victim before its first tick at 20, so victim records nothing. Once ticks at 100 and then
  // stops because it is single shot.
  EXPECT_EQ(ticks, (std::vector<std::string>{"left 2", "left 1", "left 0", "once@100"}));
  EXPECT_FALSE(once->IsRunning());
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_FALSE(killer.IsRunning());
  // A stopped single shot ticks again once started again.
  once->Start();
  toolkit.AdvanceTime(100);
  EXPECT_EQ(ticks.back(), "once@1100");
}

TEST(Timer, WithoutAToolkitNothingTicks) {
  int ticked = 0;
  wcsTimer timer(10, [&] { ++ticked; });
  timer.Start();
  // With no toolkit set, Start does nothing and the timer stays stopped.
  EXPECT_FALSE(timer.IsRunning());
  {
    HeadlessToolkit toolkit;
    wcsToolkit::SetCurrent(&toolkit);
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    toolkit.AdvanceTime(25);
    wcsToolkit::SetCurrent(nullptr);
  }
  // The toolkit went away: the timer stopped with it and can be destroyed.
  EXPECT_FALSE(timer.IsRunning());
  // Within the 25 ms the timer ticked at 10 and 20.
  EXPECT_EQ(ticked, 2);
}

}  // namespace
