// The access log that tests read: every access in order, only while asked.
#include <gtest/gtest.h>

#include "platform/pc/access_log.h"

namespace {

TEST(AccessLog, RecordsInOrderOnlyWhileALogIsGiven) {
    AccessLog log;
    std::vector<Access> seen;
    log.Add(Access::Kind::PortWrite8, 0x3C4, 2);
    log.RecordInto(&seen);
    log.Add(Access::Kind::MemoryWrite, 17, 0x45);
    log.Add(Access::Kind::PortRead, 0x3DA, 8);
    log.RecordInto(nullptr);
    log.Add(Access::Kind::SetMode, 0, 3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Access::Kind::MemoryWrite);
    EXPECT_EQ(seen[0].where, 17);
    EXPECT_EQ(seen[0].value, 0x45);
    EXPECT_EQ(seen[1].kind, Access::Kind::PortRead);
    EXPECT_EQ(seen[1].where, 0x3DA);
}

}  // namespace
