/*
 * Checks how output files and the log report failed writes, using /dev/full, the Linux device that
 * opens normally but refuses data for lack of space.
 */
#include "engine/core/OutputFile.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

using engine::OutputFile;

TEST(OutputFileTest, AFullDiskShowsAtTheWriteTheFlushOrTheClose) {
    OutputFile full;
    ASSERT_TRUE(full.Open("/dev/full", "w"));
    EXPECT_TRUE(full.Write("fits in the buffer\n")) << "nothing has reached the disk yet";
    EXPECT_FALSE(full.Flush());
    EXPECT_EQ(full.LastError(), "No space left on device");
    // 65536 bytes cannot wait in the buffer, so the write itself meets the error.
    EXPECT_FALSE(full.Write(std::string(64 * 1024, 'x'))) << "more than the buffer holds";
    EXPECT_TRUE(full.Write("again\n")) << "a failure does not close the file";
    EXPECT_FALSE(full.Close());

    const TempFolder folder;
    OutputFile file;
    // The same amount succeeds in a real folder, so the failures above come from the device.
    ASSERT_TRUE(file.Open(folder.File("out.txt"), "w"));
    EXPECT_TRUE(file.Write(std::string(64 * 1024, 'x')));
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Write("closed")) << "a closed file writes nothing";
    EXPECT_FALSE(OutputFile().Open(folder.File("no/such/folder"), "w"));
}

TEST(LogTest, AnUnwritableLogFileIsReportedOnceOnStderr) {
    ASSERT_TRUE(engine::Log::SetFile("/dev/full"));
    testing::internal::CaptureStderr();
    engine::Log::Info("first");
    engine::Log::Info("second");
    const std::string err = testing::internal::GetCapturedStderr();
    engine::Log::SetFile("");
    // The warning appears once, after the first message, and both messages still reach stderr.
    EXPECT_EQ(err, "info: first\n"
                   "warning: log file: cannot write /dev/full (No space left on device); logging "
                   "goes on to stderr\n"
                   "info: second\n");
}
