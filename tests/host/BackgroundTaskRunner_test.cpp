#include "base/BackgroundTaskRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace promoe {
namespace {

// Events in the order they happened, from any thread.
struct Events {
  std::mutex fLock;
  std::vector<std::string> fList;
  void Add(const std::string& aEvent) {
    std::lock_guard lGuard(fLock);
    fList.push_back(aEvent);
  }
};

class Kept {
 public:
  Kept(Events& aEvents, std::string aName) : fEvents(aEvents), fName(std::move(aName)) {}
  ~Kept() { fEvents.Add("free " + fName); }
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;

 private:
  Events& fEvents;
  std::string fName;
};

// The end of the process with a reload still waiting its delay: the wait ends at once, the task
// gives up, and what the registry keeps is freed only after the task has ended.
TEST(BackgroundTasks, StopWakesTheSleepersJoinsThemThenFreesTheKeptObjects) {
  Events lEvents;
  BackgroundTaskRunner lTasks;
  std::atomic<bool> lSleeping{false};
  lTasks.Keep("first", std::make_shared<Kept>(lEvents, "first"));
  lTasks.Keep("second", std::make_shared<Kept>(lEvents, "second"));
  lTasks.Start("sleeper", [&] {
    lSleeping = true;
    const bool lSlept = lTasks.SleepFor(std::chrono::hours(1));
    lEvents.Add(lSlept ? "slept" : "woken");
  });
  while (!lSleeping) std::this_thread::yield();
  lTasks.Stop();
  EXPECT_EQ(lEvents.fList, (std::vector<std::string>{"woken", "free second", "free first"}));

  // Once stopped, nothing runs and nothing is kept.
  lTasks.Start("late", [&] { lEvents.Add("late task"); });
  lTasks.Keep("late", std::make_shared<Kept>(lEvents, "late"));
  EXPECT_TRUE(lTasks.Stopping());
  EXPECT_FALSE(lTasks.SleepFor(std::chrono::hours(1)));
  EXPECT_EQ(lEvents.fList.back(), "free late");
  EXPECT_EQ(lEvents.fList.size(), 4u);
}

TEST(BackgroundTasks, WaitIdleWaitsForTasksStartedByTasksAndSurvivesAFailingTask) {
  Events lEvents;
  BackgroundTaskRunner lTasks;
  lTasks.Start("failing", [] { throw std::runtime_error("report failed"); });
  lTasks.Start("outer", [&] {
    lTasks.Start("inner", [&] { lEvents.Add("inner"); });
    lEvents.Add("outer");
  });
  lTasks.WaitIdle();
  std::lock_guard lGuard(lEvents.fLock);
  EXPECT_EQ(lEvents.fList.size(), 2u);
  EXPECT_FALSE(lTasks.Stopping());
}

// The reload manager's slot: a later object takes the place of the earlier one, which is handed back
// for the caller to free; other slots keep theirs until Stop.
TEST(BackgroundTasks, KeepReplacesTheObjectOfItsSlot) {
  Events lEvents;
  BackgroundTaskRunner lTasks;
  EXPECT_EQ(lTasks.Keep("manager", std::make_shared<Kept>(lEvents, "first manager")), nullptr);
  lTasks.Keep("other", std::make_shared<Kept>(lEvents, "other"));
  lTasks.Keep("manager", std::make_shared<Kept>(lEvents, "second manager")).reset();
  EXPECT_EQ(lEvents.fList, std::vector<std::string>{"free first manager"});
  lTasks.Stop();
  EXPECT_EQ(lEvents.fList, (std::vector<std::string>{"free first manager", "free other", "free second manager"}));
}

// A reload cancelled by OPEN while it waits for its delay: Wake has the sleeper check its cancel test.
TEST(BackgroundTasks, WakeEndsTheSleepOfACancelledTask) {
  BackgroundTaskRunner lTasks;
  std::atomic<bool> lCancelled{false};
  std::atomic<bool> lSleeping{false};
  std::atomic<int> lOutcome{-1};
  lTasks.Start("sleeper", [&] {
    lSleeping = true;
    lOutcome = lTasks.SleepFor(std::chrono::hours(1), [&] { return lCancelled.load(); }) ? 1 : 0;
  });
  while (!lSleeping) std::this_thread::yield();
  lTasks.Wake();  // not cancelled: sleeps on
  lCancelled = true;
  lTasks.Wake();
  lTasks.WaitIdle();
  EXPECT_EQ(lOutcome, 0);
  EXPECT_FALSE(lTasks.Stopping());
}

}  // namespace
}  // namespace promoe
