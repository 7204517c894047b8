/*
 * Tests the directory-based file cache behind the catalogue loader. The files of a load go to a
 * temporary directory and become readable only when MoveFromTempToFinal renames it to the final
 * name, with the previous catalogue set aside as ".old" in between. The tests prepare directories
 * with plain file calls, construct the cache, which may first restore an interrupted swap, and
 * check the outcome both through Read and on the disk. They also cover failed writes and swaps,
 * text decoding, file naming and the static files that take no part in the swap.
 */
#include "catalogue/tZR_LoaderFilesCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TempDirectory.h"

namespace promoe {
namespace {

namespace fs = std::filesystem;

// Writes past the cache class, so a test can lay out a state on disk before the constructor sees
// it, such as one left by a crash.
void PutFile(const fs::path& aPath, std::string_view aBytes) {
  fs::create_directories(aPath.parent_path());
  std::ofstream lFile(aPath, std::ios::binary | std::ios::trunc);
  lFile.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
}

// Gives the bytes as stored, without the decoding that Read does. A missing file reads as the
// empty string.
std::string FileBytes(const fs::path& aPath) {
  std::ifstream lFile(aPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
}

class LoaderFilesCacheTest : public ::testing::Test {
 protected:
  // The three directories share one root and thus one file system, so the renames of a swap can
  // succeed.
  std::string Final() const { return (fRoot.Path() / "PEFilesCache").string(); }
  // The braces are ordinary characters of the directory name. Nothing in these tests replaces
  // them.
  std::string Temp() const { return (fRoot.Path() / "PEFilesCacheTemp" / "PE_Instance_{1}").string(); }
  std::string Static() const { return (fRoot.Path() / "PEFilesCacheStaticInfo").string(); }

  TempDirectory fRoot;
};

TEST_F(LoaderFilesCacheTest, CreateMakesTheDirectories) {
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static());
  EXPECT_TRUE(fs::is_directory(Final()));
  EXPECT_TRUE(fs::is_directory(Temp()));
  EXPECT_TRUE(fs::is_directory(Static()));

  // Empty names for the temporary and the static directory are allowed and simply mean that there
  // is none.
  tZR_LoaderFilesCache lWithoutTemp(Final() + "2", "", "");
  EXPECT_TRUE(lWithoutTemp.TempDirectory().empty());
  EXPECT_TRUE(lWithoutTemp.ClusteFileCacheDirectory().empty());
}

TEST_F(LoaderFilesCacheTest, TempFilesAreReadOnlyAfterTheSwap) {
  PutFile(fs::path(Final()) / "kPromoCampaign-OLD.json", "old");
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static());
  lCache.Write("kPromoLink.json", R"({"data":[]})");
  lCache.Write("kPromoCampaign-C1.json", "campaign");
  // The old content shows that a failed Read clears the output and does not leave the caller with
  // text from an earlier file.
  std::string lText = "stale";
  // Read looks only in the final directory, even while Write still goes to the temporary one. A
  // load in progress stays invisible.
  EXPECT_FALSE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "");

  lCache.MoveFromTempToFinal();
  ASSERT_TRUE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, R"({"data":[]})");
  ASSERT_TRUE(lCache.Read("kPromoCampaign-C1.json", lText));
  EXPECT_EQ(lText, "campaign");
  // The final directory is exactly the new catalogue; nothing of the swap is left over.
  EXPECT_FALSE(lCache.Read("kPromoCampaign-OLD.json", lText));
  // The temporary directory was renamed and not copied, so its name is gone while its parent
  // remains for other instances.
  EXPECT_FALSE(fs::exists(Temp()));
  EXPECT_FALSE(fs::exists(Final() + ".old"));
  EXPECT_TRUE(fs::is_directory(fs::path(Temp()).parent_path()));
}

TEST_F(LoaderFilesCacheTest, WritesAfterTheSwapGoToTheFinalDirectory) {
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static());
  lCache.Write("kPromoLink.json", "links");
  lCache.MoveFromTempToFinal();
  // After the swap there is no temporary directory to write to, so late look-ups land in the final
  // one and are readable at once.
  lCache.Write("kStore_Languages-S1.txt", "fr");
  std::string lText;
  ASSERT_TRUE(lCache.Read("kStore_Languages-S1.txt", lText));
  EXPECT_EQ(lText, "fr");
  EXPECT_FALSE(fs::exists(Temp()));

  tZR_LoaderFilesCache lFailed(Final(), Temp() + "x", Static());
  // Giving up a load has the same effect on later writes as a swap: they go to the final
  // directory.
  lFailed.RemoveTempDirectory();
  lFailed.Write("kStore_Languages-S2.txt", "de");
  EXPECT_TRUE(lFailed.Read("kStore_Languages-S2.txt", lText));
}

TEST_F(LoaderFilesCacheTest, SwapThatCannotHappenKeepsTheOldCatalogue) {
  // The new catalogue cannot take the final name: it would have to move into itself. The old one is
  // already set aside by then and must come back.
  const std::string lTemp = (fRoot.Path() / "T").string();
  // The final directory lies inside the temporary one. T/final moves to T/final.old, then T cannot
  // be renamed to T/final below itself, so T/final.old has to move back.
  const std::string lFinal = (fRoot.Path() / "T" / "final").string();
  PutFile(fs::path(lFinal) / "kPromoLink.json", "old links");
  tZR_LoaderFilesCache lCache(lFinal, lTemp, Static());
  std::vector<std::string> lErrors;
  lCache.SetOnError([&](const std::string& aText) { lErrors.push_back(aText); });
  lCache.Write("kPromoLink.json", "new links");
  EXPECT_FALSE(lCache.MoveFromTempToFinal());
  std::string lText;
  // The old links are readable again, so the temporary directory, which contains the final one in
  // this set-up, cannot have been deleted after the failure.
  ASSERT_TRUE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "old links");
  EXPECT_FALSE(fs::exists(lFinal + ".old"));
  ASSERT_EQ(lErrors.size(), 1u);
  EXPECT_TRUE(lErrors[0].starts_with("Move Cache Files from TempDirectory [" + lTemp + "] => to final directory [" +
                                     lFinal + "] FAILED: "))
      << lErrors[0];
}

// The final directory cannot be replaced (here: the new catalogue lies on another file system, where no
// rename reaches). The error is reported, the old catalogue stays and the temporary copy goes.
TEST_F(LoaderFilesCacheTest, SwapThatFailsIsReportedAndLeavesNoTemporaryCopy) {
  const fs::path lOtherFileSystem = "/dev/shm";
  std::error_code lError;
  struct stat lHere {
  }, lThere{};
  // Different st_dev values mean different file systems, between which a rename fails. On a
  // machine where both paths are on one file system the swap would succeed, so the test is
  // skipped.
  if (!fs::is_directory(lOtherFileSystem, lError) || ::stat(fRoot.Path().c_str(), &lHere) != 0 ||
      ::stat(lOtherFileSystem.c_str(), &lThere) != 0 || lHere.st_dev == lThere.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm beside " << fRoot.Path() << " to make the rename fail";
  // The name of the unique root directory is reused, so that runs side by side do not meet in
  // /dev/shm.
  const fs::path lTemp = lOtherFileSystem / fRoot.Path().filename() / "PE_Instance_{2}";
  PutFile(fs::path(Final()) / "kPromoLink.json", "old links");
  tZR_LoaderFilesCache lCache(Final(), lTemp.string(), Static());
  std::vector<std::string> lErrors;
  lCache.SetOnError([&](const std::string& aText) { lErrors.push_back(aText); });
  lCache.Write("kPromoLink.json", "new links");
  EXPECT_FALSE(lCache.MoveFromTempToFinal());
  EXPECT_FALSE(fs::exists(lTemp));
  // The cache removes its own temporary directory but not the parent, which lies outside the
  // fixture's root, so the test clears it away. The error code keeps this from throwing.
  fs::remove_all(lTemp.parent_path(), lError);
  std::string lText;
  ASSERT_TRUE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "old links");
  EXPECT_FALSE(fs::exists(Final() + ".old"));
  ASSERT_EQ(lErrors.size(), 1u);
  EXPECT_TRUE(lErrors[0].starts_with("Move Cache Files from TempDirectory [" + lTemp.string() +
                                     "] => to final directory [" + Final() + "] FAILED: "))
      << lErrors[0];
  EXPECT_TRUE(lErrors[0].ends_with("; the final directory keeps its catalogue and the temporary copy is removed"));
}

TEST_F(LoaderFilesCacheTest, CrashBetweenTheRenamesIsRecovered) {
  // State after "final -> old" and before "temp -> final": only the old catalogue is complete.
  PutFile(fs::path(Final() + ".old") / "kPromoLink.json", "complete");
  // The recovery is done by the constructor: the ".old" directory gets its final name back before
  // the first Read.
  tZR_LoaderFilesCache lCache(Final(), "", Static());
  std::string lText;
  ASSERT_TRUE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "complete");
  EXPECT_FALSE(fs::exists(Final() + ".old"));

  // State after both renames: the new final is complete and the old one is left over. It stays until
  // a complete catalogue replaces the final one, since the final one may yet turn out damaged.
  PutFile(fs::path(Final() + ".old") / "kPromoLink.json", "older");
  // The trailing slash must not change where the old copy is looked for. It is "PEFilesCache.old"
  // beside the directory, not ".old" inside it; otherwise the swap below would leave the old copy
  // behind.
  tZR_LoaderFilesCache lAgain(Final() + "/", Temp(), Static());
  ASSERT_TRUE(lAgain.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "complete");
  EXPECT_EQ(FileBytes(fs::path(Final() + ".old") / "kPromoLink.json"), "older");
  lAgain.Write("kPromoLink.json", "newer");
  EXPECT_TRUE(lAgain.MoveFromTempToFinal());
  ASSERT_TRUE(lAgain.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "newer");
  EXPECT_FALSE(fs::exists(Final() + ".old"));
}

// The same crash after something made the final directory again: an empty final directory, or one
// holding only look-up files, holds no catalogue, and the old one takes its place. A final directory
// with a catalogue keeps it, and a start without any old copy is left alone.
TEST_F(LoaderFilesCacheTest, AFinalDirectoryWithoutCatalogueBesideACompleteOldOneIsReplacedByIt) {
  PutFile(fs::path(Final() + ".old") / "kPromoLink.json", "complete");
  fs::create_directories(Final());
  // True means that the old copy has taken the final name. The empty directory standing in the way
  // is replaced.
  EXPECT_TRUE(tZR_LoaderFilesCache::RestoreInterruptedSwap(Final()));
  EXPECT_EQ(FileBytes(fs::path(Final()) / "kPromoLink.json"), "complete");
  EXPECT_FALSE(fs::exists(Final() + ".old"));

  fs::rename(Final(), Final() + ".old");
  // A language file alone does not make a catalogue. It takes kPromoLink.json for the final
  // directory to win over the old copy.
  PutFile(fs::path(Final()) / "kStore_Languages-S001.txt", "en");
  tZR_LoaderFilesCache lCache(Final(), "", Static());
  std::string lText;
  ASSERT_TRUE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "complete");

  PutFile(fs::path(Final() + ".old") / "kPromoLink.json", "older");
  // Both directories hold a catalogue now, so nothing is moved and the newer, final one stays.
  EXPECT_FALSE(tZR_LoaderFilesCache::RestoreInterruptedSwap(Final()));
  EXPECT_EQ(FileBytes(fs::path(Final()) / "kPromoLink.json"), "complete");
  fs::remove_all(Final() + ".old");
  fs::remove_all(Final());
  EXPECT_FALSE(tZR_LoaderFilesCache::RestoreInterruptedSwap(Final()));
  // With neither directory present the call returns false and creates nothing.
  EXPECT_FALSE(fs::exists(Final()));
}

// A load whose temporary directory lacks a file never replaces the final directory: the failed file is
// reported once, the load's later files are not even attempted, and the temporary copy goes.
TEST_F(LoaderFilesCacheTest, AFileThatCannotBeWrittenKeepsTheLoadOutOfTheFinalDirectory) {
  PutFile(fs::path(Final()) / "kPromoLink.json", "earlier links");
  PutFile(fs::path(Final()) / "kPromoCampaign-C1.json", "earlier campaign");
  std::vector<std::string> lAttempts;
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static(), [&](const std::string& aPath, std::string_view aText) {
    lAttempts.push_back(fs::path(aPath).filename().string());
    if (aPath.find("kPromoCampaign-C2") != std::string::npos) return false;  // the disk is full from here on
    std::ofstream(aPath, std::ios::binary) << aText;
    return true;
  });
  std::vector<std::string> lErrors;
  lCache.SetOnError([&](const std::string& aText) { lErrors.push_back(aText); });

  EXPECT_TRUE(lCache.Write("kPromoLink.json", "new links"));
  EXPECT_TRUE(lCache.Write("kPromoCampaign-C1.json", "new campaign"));
  EXPECT_FALSE(lCache.Write("kPromoCampaign-C2.json", "campaign 2"));
  EXPECT_FALSE(lCache.Write("kPromoCampaign-C3.json", "campaign 3"));
  EXPECT_FALSE(lCache.Write("kPromoDefinition-D1.json", "definition"));
  // Two files written at the first attempt plus ten attempts for C2 make 12. C3 and D1 add none,
  // because the load is already lost for the swap.
  EXPECT_EQ(lAttempts.size(), 2u + tZR_LoaderFilesCache::kWriteAttempts);
  // Counts the file that failed and the two that were not attempted. The same 3 appears in the
  // refusal below.
  EXPECT_EQ(lCache.UnsavedFiles(), 3u);
  ASSERT_EQ(lErrors.size(), 1u);
  EXPECT_EQ(lErrors[0], "Cache file [" + (fs::path(Temp()) / "kPromoCampaign-C2.json").string() +
                            "] NOT SAVED after 10 attempts => the cache files of this load will not replace [" +
                            Final() + "]");

  EXPECT_FALSE(lCache.MoveFromTempToFinal());
  ASSERT_EQ(lErrors.size(), 2u);
  EXPECT_EQ(lErrors[1], "Move Cache Files from TempDirectory [" + Temp() + "] => to final directory [" + Final() +
                            "] REFUSED: 3 cache file(s) could not be saved; the final directory keeps its catalogue "
                            "and the temporary copy is removed");
  EXPECT_FALSE(fs::exists(Temp()));
  EXPECT_EQ(FileBytes(fs::path(Final()) / "kPromoLink.json"), "earlier links");
  EXPECT_EQ(FileBytes(fs::path(Final()) / "kPromoCampaign-C1.json"), "earlier campaign");
  // Exactly the two earlier files: neither a new file nor part of one has reached the final
  // directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(Final()), fs::directory_iterator()), 2);
}

// A file read from the final directory in place of a failed request goes into the catalogue that
// replaces it; without a temporary directory there is nothing to do.
TEST_F(LoaderFilesCacheTest, AFileKeptFromTheFinalDirectoryJoinsTheNewCatalogue) {
  PutFile(fs::path(Final()) / "kPromoCampaign-C1-Translatable.json", "[]");
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static());
  lCache.Write("kPromoLink.json", "links");
  // Without this call the swap would drop the translation, since the final directory afterwards
  // holds only what was in the temporary one.
  lCache.KeepInTempDirectory("kPromoCampaign-C1-Translatable.json", "[]");
  EXPECT_TRUE(lCache.MoveFromTempToFinal());
  std::string lText;
  ASSERT_TRUE(lCache.Read("kPromoCampaign-C1-Translatable.json", lText));
  EXPECT_EQ(lText, "[]");

  // The temporary directory is gone after the swap, so this does nothing. Write, in contrast,
  // would put the file into the final directory.
  lCache.KeepInTempDirectory("kStore-ALL.txt", "S1");
  EXPECT_FALSE(lCache.Read("kStore-ALL.txt", lText));
}

TEST_F(LoaderFilesCacheTest, RemoveTempDirectoryLeavesTheFinalOne) {
  PutFile(fs::path(Final()) / "kPromoLink.json", "final");
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static());
  lCache.Write("kPromoLink.json", "temp");
  lCache.RemoveTempDirectory();
  EXPECT_FALSE(fs::exists(Temp()));
  std::string lText;
  ASSERT_TRUE(lCache.Read("kPromoLink.json", lText));
  EXPECT_EQ(lText, "final");
}

TEST_F(LoaderFilesCacheTest, ReadDecodesByByteOrderMark) {
  // The bytes are a std::string because the UTF-16 rows contain zero bytes. Those rows pass an
  // explicit length, as a plain literal would end at the first zero.
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // A mark selects the decoding and is not part of the text; without one the bytes are taken as
  // UTF-8. In the surrogate row the units D83D and DE00 combine to 0x10000 + 0x3D * 0x400 + 0x200
  // = 0x1F600. A byte that is not valid UTF-8 becomes U+FFFD and does not fail the read. The
  // literal "a\xFF" is split before "b" because b would count as another hex digit.
  const Case kCases[] = {
      {"UTF-8 without mark", "Zürich {\"a\":1}", "Zürich {\"a\":1}"},
      {"UTF-8 mark", "\xEF\xBB\xBFZürich", "Zürich"},
      {"UTF-8 mark before ASCII", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {"ASCII longer than one read", std::string(20000, 'x') + "y", std::string(20000, 'x') + "y"},
      {"UTF-16 little endian mark", std::string("\xFF\xFEZ\0\xFC\0r\0", 8), "Zür"},
      {"UTF-16 big endian mark", std::string("\xFE\xFF\0Z\0\xFC\0r", 8), "Zür"},
      {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "😀"},
      {"bytes that are not UTF-8",
       "a\xFF"
       "b",
       "a\uFFFD"
       "b"},
      {"mark alone", "\xEF\xBB\xBF", ""},
      {"empty file", "", ""},
  };
  tZR_LoaderFilesCache lCache(Final(), "", Static());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PutFile(fs::path(Final()) / "f.json", c.bytes);
    std::string lText;
    // True even for the empty file: Read reports whether the file is there, not whether it has
    // content.
    ASSERT_TRUE(lCache.Read("f.json", lText));
    EXPECT_EQ(lText, c.text);
  }
}

TEST_F(LoaderFilesCacheTest, WriteIsUtf8WithoutMarkOrLineBreak) {
  tZR_LoaderFilesCache lCache(Final(), "", Static());
  lCache.Write("kPromoCampaign-Été.json", "Été");
  EXPECT_EQ(FileBytes(fs::path(Final()) / "kPromoCampaign-Été.json"), "Été");
  std::string lText;
  ASSERT_TRUE(lCache.Read("kPromoCampaign-Été.json", lText));
  EXPECT_EQ(lText, "Été");
  // The new text is shorter than the old one, 1 byte after 5, so a write that did not truncate
  // would leave a tail.
  lCache.Write("kPromoCampaign-Été.json", "x");
  EXPECT_EQ(FileBytes(fs::path(Final()) / "kPromoCampaign-Été.json"), "x");
}

TEST_F(LoaderFilesCacheTest, FileNamesAreSanitized) {
  struct Case {
    const char* name;
    const char* onDisk;
  };
  // Each character listed turns into "-", while dots and letters stay. Different names can
  // therefore meet in one file: "kStore-A/B:C.txt" and "kStore-A-B-C.txt" are the same on disk.
  const Case kCases[] = {
      {"kStore-A/B:C.txt", "kStore-A-B-C.txt"},
      {"kProduct-../../escape.json", "kProduct-..-..-escape.json"},
      {"kCustomer_C-a*b?c\"d<e>f|g\\h.json", "kCustomer_C-a-b-c-d-e-f-g-h.json"},
  };
  tZR_LoaderFilesCache lCache(Final(), "", Static());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    lCache.Write(c.name, "content");
    EXPECT_EQ(FileBytes(fs::path(Final()) / c.onDisk), "content");
    std::string lText;
    // Read changes the name in the same way as Write, so callers keep using the original name.
    ASSERT_TRUE(lCache.Read(c.name, lText));
    EXPECT_EQ(lText, "content");
  }
  EXPECT_FALSE(fs::exists(fRoot.Path() / "escape.json"));
}

TEST_F(LoaderFilesCacheTest, WriteRetriesUpToTenAttempts) {
  struct Case {
    const char* name;
    int failures;
    int attempts;
  };
  const Case kCases[] = {{"first attempt", 0, 1}, {"after three failures", 3, 4}, {"never", 100, 10}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int lCalls = 0;
    std::string lWrittenPath;
    tZR_LoaderFilesCache lCache(Final(), Temp(), Static(), [&](const std::string& aPath, std::string_view) {
      lWrittenPath = aPath;
      // Fails for the first c.failures calls. With 3, calls one to three return false and the
      // fourth returns true; with 100, the limit of ten attempts ends it first.
      return ++lCalls > c.failures;
    });
    lCache.Write("kPromoLink.json", "links");
    EXPECT_EQ(lCalls, c.attempts);
    EXPECT_EQ(fs::path(lWrittenPath), fs::path(Temp()) / "kPromoLink.json");
    lCalls = 0;
    // The static file gets its full number of attempts even in the row where the catalogue file
    // was given up. A lost load stops only the later files of that load.
    lCache.WriteClusterCacheFile("cache");
    EXPECT_EQ(lCalls, c.attempts);
    EXPECT_EQ(fs::path(lWrittenPath), fs::path(Static()) / "ClusterCache.txt");
  }
}

TEST_F(LoaderFilesCacheTest, WriteToAnUnwritablePlaceGivesUpQuietly) {
  PutFile(fRoot.Path() / "blocker", "a file, not a directory");
  // A plain file stands where the parent directory should be, so neither directory can be made.
  // The constructor must get through this without throwing.
  tZR_LoaderFilesCache lCache((fRoot.Path() / "blocker" / "final").string(), "",
                              (fRoot.Path() / "blocker" / "static").string());
  EXPECT_NO_THROW(lCache.Write("kPromoLink.json", "links"));
  EXPECT_NO_THROW(lCache.WriteWSSCacheFile("wss://p/ws\n1"));
  std::string lText;
  // A place that cannot exist reads as a missing file, so the caller gets false and no exception.
  EXPECT_FALSE(lCache.Read("kPromoLink.json", lText));
}

TEST_F(LoaderFilesCacheTest, StaticFilesIgnoreTheTemporaryDirectory) {
  tZR_LoaderFilesCache lCache(Final(), Temp(), Static());
  std::string lText;
  EXPECT_FALSE(lCache.ReadWSSCacheFile(lText));
  lCache.WriteClusterCacheFile("clusters");
  // The line break is kept byte for byte, "\r\n" included.
  lCache.WriteWSSCacheFile("wss://p/ws\r\n1");
  ASSERT_TRUE(lCache.ReadClusterCacheFile(lText));
  EXPECT_EQ(lText, "clusters");
  ASSERT_TRUE(lCache.ReadWSSCacheFile(lText));
  EXPECT_EQ(lText, "wss://p/ws\r\n1");
  EXPECT_FALSE(fs::exists(fs::path(Temp()) / "ClusterCache.txt"));
  // The swap concerns the catalogue only. The static file is still readable from its own directory
  // afterwards.
  lCache.MoveFromTempToFinal();
  ASSERT_TRUE(lCache.ReadClusterCacheFile(lText));
}

TEST_F(LoaderFilesCacheTest, ReadOfSomethingThatIsNotAFileThrows) {
  tZR_LoaderFilesCache lCache(Final(), "", Static());
  // A directory takes the file's name. Something is there but cannot be read as a file, so Read
  // throws; returning false would make it look like a file that was never cached.
  fs::create_directories(fs::path(Final()) / "kPromoLink.json");
  std::string lText;
  EXPECT_THROW(lCache.Read("kPromoLink.json", lText), std::runtime_error);
}

}  // namespace
}  // namespace promoe
