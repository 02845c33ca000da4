/*
 * Checks the byte layout, damage handling and in-place editing of a chunked archive by comparing
 * what TarnFile and TarnChunk report with the raw bytes of a.trn. The damage tests build a good
 * archive, drop the references to it, alter the bytes and reopen the file. The editing tests keep
 * several chunk pointers alive instead, and check that they still reach their own data after a
 * neighbour grows, shrinks or is removed.
 */
#include "StorageTestSupport.h"

#include "storage/File.h"
#include "storage/TarnFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace KOLVO::Testing {
namespace {

uint32_t Crc(const void* bytes, size_t count)
{
    // zlib's crc32 with a null buffer returns the initial value, so an empty range gives 0.
    return uint32_t(crc32(crc32(0, nullptr, 0), static_cast<const Bytef*>(bytes), uInt(count)));
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(uint8_t(v));
    return bytes;
}

class TarnChunkTest : public ::testing::Test {
protected:
    RefPointer<TarnFile> Create()
    {
        WriteFile(folder / "a.trn", "");
        RefPointer<TarnFile> archive(new TarnFile());
        // EXPECT is needed here because a gtest ASSERT does a plain return, which cannot compile
        // in a function that returns a value.
        EXPECT_TRUE(archive->OpenArchive(NativePath(folder / "a.trn"), kOpenRead | kOpenWrite, true));
        return archive;
    }
    RefPointer<TarnFile> Open(uint8_t mode = kOpenRead | kOpenWrite)
    {
        RefPointer<TarnFile> archive(new TarnFile());
        if (!archive->OpenArchive(NativePath(folder / "a.trn"), mode, false))
            return nullptr;
        return archive;
    }
    std::vector<uint8_t> OnDisk() { return ReadFile(folder / "a.trn"); }

    TempFolder folder;
};

TEST_F(TarnChunkTest, NewArchiveAndItsFirstChunkAreByteExact)
{
    RefPointer<TarnFile> archive = Create();
    // An empty archive is 18 bytes: the magic, an eight-byte big-endian total size, a two-byte
    // version and a four-byte checksum of the content, here 0.
    EXPECT_EQ(OnDisk(), Bytes({ 'T', 'A', 'R', 'N', 0, 0, 0, 0, 0, 0, 0, 18, 0, 1, 0, 0, 0, 0 }));

    RefPointer<TarnChunk> chunk = archive->AddChild(TarnChunk::MakeTag(1, 4), true);
    ASSERT_TRUE(chunk);
    // A chunk header takes 20 bytes and its size field counts the header too, so an empty chunk
    // records 0x14. The archive's total becomes 18 + 20 = 38.
    std::vector<uint8_t> header = Bytes({ 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0x14, 0, 0, 0, 1, 0, 0, 0, 0 });
    uint32_t fileCrc = Crc(header.data(), header.size());
    std::vector<uint8_t> expected = Bytes({ 'T', 'A', 'R', 'N', 0, 0, 0, 0, 0, 0, 0, 38, 0, 1 });
    for (int shift = 24; shift >= 0; shift -= 8)
        expected.push_back(uint8_t(fileCrc >> shift));
    expected.insert(expected.end(), header.begin(), header.end());
    EXPECT_EQ(OnDisk(), expected);

    ASSERT_TRUE(chunk->WriteData(0, 3, "abc", nullptr));
    std::vector<uint8_t> bytes = OnDisk();
    ASSERT_EQ(bytes.size(), 41u);
    EXPECT_EQ(GetBigEndian(&bytes[4], 8), 41u);
    EXPECT_EQ(GetBigEndian(&bytes[18 + 4], 8), 23u);
    EXPECT_EQ(uint32_t(GetBigEndian(&bytes[18 + 16], 4)), Crc("abc", 3));
    // The archive's checksum covers the child's 20 header bytes, not its data. That header carries
    // the data's own checksum, so a write must update the chunk first and the archive after it.
    EXPECT_EQ(uint32_t(GetBigEndian(&bytes[14], 4)), Crc(&bytes[18], 20));
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.end()), "abc");
    EXPECT_TRUE(archive->Verify());
}

TEST_F(TarnChunkTest, DamagedHeadersAreRefused)
{
    Create()->AddChild(TarnChunk::MakeTag(1, 4), true);
    std::vector<uint8_t> good = OnDisk();
    // With one empty chunk the good file records 38 bytes, in the low byte at offset 11, so 39
    // disagrees with the real length.
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        { "magic", 0, 'X' },
        { "recorded size", 11, 39 },
        { "version", 13, 2 },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        WriteFile(folder / "a.trn", bad);
        EXPECT_FALSE(Open()) << c.what;
    }
    good.push_back(0);
    WriteFile(folder / "a.trn", good);
    EXPECT_FALSE(Open()) << "a file longer than its recorded size";
    WriteFile(folder / "a.trn", "TARN");
    EXPECT_FALSE(Open()) << "a file shorter than a header";
}

TEST_F(TarnChunkTest, ChildHeadersAreCheckedBeforeUse)
{
    RefPointer<TarnFile> archive = Create();
    archive->AddChild(TarnChunk::MakeTag(1, 4), true)->WriteData(0, 5, "12345", nullptr);
    archive = nullptr;
    std::vector<uint8_t> good = OnDisk();
    // The chunk starts at 18 and its size is 20 + 5 = 25, which fills the container exactly: 19
    // cannot hold the header and 26 runs one byte past the end.
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = { { "size below a header", 18 + 11, 19 }, { "size past the container", 18 + 11, 26 },
        { "size zero", 18 + 11, 0 } };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.offset] = c.value;
        WriteFile(folder / "a.trn", bad);
        RefPointer<TarnFile> opened = Open();
        // Opening still succeeds, because a bad child size is found only when GetChild or Verify
        // reaches it.
        ASSERT_TRUE(opened) << c.what;
        EXPECT_FALSE(opened->GetChild(0, 0)) << c.what;
        EXPECT_FALSE(opened->Verify()) << c.what;
    }
}

TEST_F(TarnChunkTest, RemovingTheFirstOfThreeKeepsTheOthersValid)
{
    RefPointer<TarnFile> archive = Create();
    const uint32_t tag = TarnChunk::MakeTag(1, 4);
    RefPointer<TarnChunk> first = archive->AddChild(tag, true);
    RefPointer<TarnChunk> second = archive->AddChild(tag, true);
    RefPointer<TarnChunk> third = archive->AddChild(tag, true);
    ASSERT_TRUE(first->WriteData(0, 5, "first", nullptr));
    ASSERT_TRUE(second->WriteData(0, 6, "second", nullptr));
    ASSERT_TRUE(third->WriteData(0, 5, "third", nullptr));
    ASSERT_TRUE(archive->RemoveChild(0, 0));
    EXPECT_EQ(second->Offset(), 0u);
    // Offsets count from the start of the container's content, so third follows second's 20 + 6
    // bytes.
    EXPECT_EQ(third->Offset(), 26u);
    EXPECT_EQ(archive->GetChild(0, 0).Get(), second.Get());
    EXPECT_EQ(archive->GetChild(1, 0).Get(), third.Get());
    EXPECT_FALSE(archive->GetChild(2, 0));
    char text[6] = {};
    ASSERT_TRUE(third->ReadData(0, 5, text, nullptr));
    EXPECT_STREQ(text, "third");
    ASSERT_TRUE(second->WriteData(6, 1, "!", nullptr)) << "the survivors can still grow";
    ASSERT_TRUE(third->ReadData(0, 5, text, nullptr));
    EXPECT_STREQ(text, "third");
    EXPECT_FALSE(first->ReadData(0, 5, text, nullptr)) << "the removed chunk is cut off";
    EXPECT_FALSE(first->WriteData(0, 1, "x", nullptr));
    EXPECT_TRUE(archive->Verify());
    EXPECT_EQ(OnDisk().size(), 18u + 27 + 25);
}

TEST_F(TarnChunkTest, NestedGrowthMovesWhatFollowsAndTagsFilterChildren)
{
    RefPointer<TarnFile> archive = Create();
    RefPointer<TarnChunk> container = archive->AddChild(TarnChunk::MakeTag(1, 3), false);
    RefPointer<TarnChunk> after = archive->AddChild(TarnChunk::MakeTag(1, 5), true);
    ASSERT_TRUE(after->WriteData(0, 5, "after", nullptr));
    RefPointer<TarnChunk> a = container->AddChild(TarnChunk::MakeTag(1, 4), true);
    // This container between the two data chunks shows that GetChild counts matching tags alone: b
    // is the third child but has index 1 for its tag.
    container->AddChild(TarnChunk::MakeTag(1, 3), false);
    RefPointer<TarnChunk> b = container->AddChild(TarnChunk::MakeTag(1, 4), true);
    std::string big(300000, 'x');
    // Growing a has to push b and the sibling after along by 300000 bytes, and enlarge the size of
    // container as well.
    ASSERT_TRUE(a->WriteData(0, big.size(), big.data(), nullptr));
    ASSERT_TRUE(b->WriteData(0, 1, "b", nullptr));
    EXPECT_EQ(container->GetChild(1, TarnChunk::MakeTag(1, 4)).Get(), b.Get());
    EXPECT_FALSE(container->GetChild(2, TarnChunk::MakeTag(1, 4)));
    EXPECT_FALSE(a->AddChild(TarnChunk::MakeTag(1, 4), true)) << "data chunks have no children";
    char text[6] = {};
    ASSERT_TRUE(after->ReadData(0, 5, text, nullptr));
    EXPECT_STREQ(text, "after");
    ASSERT_TRUE(a->SetDataSize(10));
    ASSERT_TRUE(after->ReadData(0, 5, text, nullptr));
    EXPECT_STREQ(text, "after");
    EXPECT_TRUE(archive->Verify());

    archive = nullptr;
    container = after = a = b = nullptr;
    std::vector<uint8_t> bytes = OnDisk();
    // The last chunk in the file ends with the text "after", so the third byte from the end is its
    // t. Flipping one bit there breaks the data checksum and leaves the header intact.
    bytes[bytes.size() - 3] ^= 1;
    WriteFile(folder / "a.trn", bytes);
    RefPointer<TarnChunk> damaged;
    archive = Open();
    EXPECT_FALSE(archive->Verify(&damaged));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->Tag(), TarnChunk::MakeTag(1, 5)) << "the innermost damaged chunk is named";
}

} // namespace
} // namespace KOLVO::Testing
