#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace promoe {

// While OPEN loads the catalogue from the platform into the working directory, tells on stderr about
// every second how many of the definitions its links name have arrived ("loading the catalogue: 1234 of
// 5032 definitions, 3 s"). A load shorter than a second, and a start from cache files, say nothing.
class LoadProgress {
 public:
  LoadProgress();
  ~LoadProgress();
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;

 private:
  void Watch();

  const std::chrono::steady_clock::time_point fStart = std::chrono::steady_clock::now();
  std::atomic<bool> fStopped = false;
  std::thread fThread;
};

// "catalogue: 32 definitions, 20 campaigns, 45 clusters, opened in 0.4 s": what the instance holds
// (from aLoadedData, the LOADEDDATA answer) and the cluster files of the working directory's cache.
std::string LoadSummaryLine(const std::string& aLoadedData, std::chrono::steady_clock::duration aElapsed);

}  // namespace promoe
