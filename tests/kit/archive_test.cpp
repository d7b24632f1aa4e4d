// The archive reader over archives in memory.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <string>

#include "kit_archive.h"
#include "text.h"
#include "zip_files.h"

namespace {

// The caller closes the archive, which is null after a failed open. The reason is a copy.
struct Opened {
    KitArchive* archive;
    std::string reason;
};

// Pass bytes that outlive the archive, not a temporary, since it goes on reading from them.
Opened open(const Bytes& bytes) {
    const char* reason = "";
    KitArchive* archive = nullptr;
    const int result = kit_archive_open_memory(bytes.data(), bytes.size(), &archive, &reason);
    // Checked on every open: success and a non-null archive go together, so the tests need only
    // look at the pointer.
    EXPECT_EQ(result == KitOk, archive != nullptr) << reason;
    return {archive, reason};
}

struct Read {
    int result;
    Bytes bytes;
    std::string reason;
};

Read read(KitArchive* archive, const char* name, size_t max_bytes = 1 << 20) {
    unsigned char* data = nullptr;
    size_t size = 0;
    const char* reason = "";
    // Braces evaluate from left to right, so the read has set reason before it is copied. With
    // parentheses the order would not be fixed.
    Read r{kit_archive_read(archive, name, name, max_bytes, &data, &size, &reason), {}, reason};
    if (data != nullptr) r.bytes.assign(data, data + size);
    // The data comes from malloc and belongs to the caller. It is null when nothing was read,
    // which free accepts.
    std::free(data);
    return r;
}

const Bytes long_entry(5000, 'x');  // compresses well, so the packed data is short

TEST(KitArchive, EntriesAreFoundByNameInAnyCase) {
    Bytes zip = make_zip({{"a.png", {1, 2, 3}}, {utf8(u8"マモン.btr"), {4, 5}}, {"long.bin", long_entry}});
    Opened opened = open(zip);
    ASSERT_NE(opened.archive, nullptr) << opened.reason;
    struct Case {
        const char* name;
        int result;
        Bytes bytes;
    } cases[] = {
        {"a.png", KitOk, {1, 2, 3}},     {"A.PNG", KitOk, {1, 2, 3}}, {utf8(u8"マモン.btr"), KitOk, {4, 5}},
        {"long.bin", KitOk, long_entry}, {"b.png", KitMissing, {}},   {"", KitMissing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r = read(opened.archive, c.name);
        // A name that is not there, the empty one included, is KitMissing and not KitFailed, so
        // callers can tell absent from broken.
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.bytes, c.bytes);
    }
    kit_archive_close(opened.archive);
}

TEST(KitArchive, AnEntryBeyondTheCapIsRefused) {
    const Bytes zip = make_zip({{"long.bin", long_entry}});
    Opened opened = open(zip);  // the archive reads from zip while open
    ASSERT_NE(opened.archive, nullptr);
    // The cap is inclusive: 4999 refuses the 5000 bytes, and 5000 below lets them through.
    Read r = read(opened.archive, "long.bin", long_entry.size() - 1);
    EXPECT_EQ(r.result, KitFailed);
    EXPECT_EQ(r.reason, "archive entry too large");
    EXPECT_EQ(read(opened.archive, "long.bin", long_entry.size()).result, KitOk);
    kit_archive_close(opened.archive);
}

// Both checks come before anything is inflated: the data behind them is never read.
TEST(KitArchive, EntriesThatWouldInflateToTooMuchAreRefusedUnread) {
    const Bytes zeros(1 << 20, 0);
    RawZipEntry large = deflated_zeros("large.bin", 1 << 20);
    for (size_t i = 0; i < large.packed.size(); ++i) large.packed[i] ^= 0x5a;  // damaged: an inflate would fail
    RawZipEntry lying = deflated_zeros("lying.bin", 4 << 20);
    // That is 256 times the true size, far past deflate's limit of about 1032 to 1. Its row allows
    // 2 GiB, so the size cap cannot refuse it first.
    lying.size = 1u << 30;  // claims 1 GiB from the packed data of 4 MiB
    const Bytes zip = make_raw_zip({large, lying, deflated_zeros("densest.bin", 4 << 20)});
    // An honest entry, but bzip2 packs zeros more tightly than deflate can. Its size equals the
    // cap, so only the ratio can refuse it.
    const Bytes bzip2 = make_zip({{"zeros.bin", zeros}}, ZIP_CM_BZIP2);
    struct Case {
        const Bytes* archive;
        const char* name;
        size_t max_bytes;
        int result;
        const char* reason;
    } cases[] = {
        {&zip, "large.bin", (1 << 20) - 1, KitFailed, "archive entry too large"},
        {&zip, "lying.bin", size_t{2} << 30, KitFailed, "archive entry packed more tightly than deflate can"},
        {&zip, "densest.bin", 4 << 20, KitOk, ""},  // deflate at its tightest is never refused
        {&bzip2, "zeros.bin", 1 << 20, KitFailed, "archive entry packed more tightly than deflate can"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened opened = open(*c.archive);
        ASSERT_NE(opened.archive, nullptr) << opened.reason;
        Read r = read(opened.archive, c.name, c.max_bytes);
        EXPECT_EQ(r.result, c.result);
        // The exact text shows which check refused: damaged data would be KitFailed too, but for
        // another reason.
        EXPECT_EQ(r.reason, c.reason);
        if (c.result == KitOk) {
            // densest.bin is the only row that succeeds, hence the fixed 4 MiB of zeros.
            EXPECT_EQ(r.bytes, Bytes(4 << 20, 0));
        }
        kit_archive_close(opened.archive);
    }
}

TEST(KitArchive, DamagedArchivesFailCleanly) {
    const Bytes good = make_zip({{"long.bin", long_entry}});
    // Whole archives that cannot be opened (an empty file is an empty archive).
    for (size_t cut : {size_t{4}, size_t{10}, good.size() / 2, good.size() - 1}) {
        // A ZIP is found from the record at its end, so losing even the last byte makes it
        // unreadable.
        Bytes part(good.begin(), good.begin() + static_cast<long>(cut));
        Opened opened = open(part);
        EXPECT_EQ(opened.archive, nullptr) << "cut at " << cut;
        EXPECT_FALSE(opened.reason.empty());
        // Null when the open is refused as expected, so closing must accept null.
        kit_archive_close(opened.archive);
    }
    // Damaged compressed data: the directory is sound, reading the entry fails.
    Bytes damaged = good;
    // The 30-byte local header and the 8-byte name end at 38, so starting at 40 spares both and
    // hits packed data.
    for (size_t i = 40; i < 60; ++i) damaged[i] ^= 0x5a;
    Opened opened = open(damaged);
    ASSERT_NE(opened.archive, nullptr);
    Read r = read(opened.archive, "long.bin");
    EXPECT_EQ(r.result, KitFailed);
    EXPECT_FALSE(r.reason.empty());
    kit_archive_close(opened.archive);
}

}  // namespace
