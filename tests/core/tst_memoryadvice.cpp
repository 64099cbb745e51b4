// The allocator's policy for large blocks that the program sets at its start. A block with a
// mapping of its own grows by moving its pages; one in the allocator's heap grows by a copy into
// pages faulted in afresh, which for the merged text's tables at a million lines held the window
// for a fifth of a second. Left to itself the allocator stops mapping such blocks apart once a
// large one has been freed, as a merge frees its inputs before its text goes into the pane.

#include "core/MemoryAdvice.h"

#include <QTest>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OMBRE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMBRE_OWN_ALLOCATOR 1
#endif
#endif

namespace {

constexpr size_t kMiB = size_t(1) << 20;

} // namespace

class TestMemoryAdvice : public QObject
{
    Q_OBJECT

private slots:
    void largeBlocksKeepTheirMappingAfterLargeFrees_data()
    {
        QTest::addColumn<size_t>("bytes");
        QTest::addColumn<size_t>("grownTo");

        QTest::newRow("the smallest large block") << size_t(kLargeBlockBytes) << 4 * kMiB;
        QTest::newRow("a table of 8 MiB doubling") << 8 * kMiB << 16 * kMiB;
        QTest::newRow("a text of 24 MiB doubling past the freed size") << 24 * kMiB << 48 * kMiB;
    }

    void largeBlocksKeepTheirMappingAfterLargeFrees()
    {
#if !defined(__GLIBC__) || defined(OMBRE_OWN_ALLOCATOR)
        QSKIP("only glibc's own allocator takes the policy");
#else
        QFETCH(size_t, bytes);
        QFETCH(size_t, grownTo);
        keepLargeBlocksMapped();
        // A merge's inputs, written and freed before the merged text is put in.
        const size_t freed = 30 * kMiB;
        void* input = std::malloc(freed);
        QVERIFY(input);
        std::memset(input, 1, freed);
        std::free(input);

        const size_t mappedBefore = mallinfo2().hblks;
        void* block = std::malloc(bytes);
        QVERIFY(block);
        QCOMPARE(mallinfo2().hblks, mappedBefore + 1);
        void* grown = std::realloc(block, grownTo);
        QVERIFY(grown);
        QCOMPARE(mallinfo2().hblks, mappedBefore + 1);
        std::free(grown);
        QCOMPARE(mallinfo2().hblks, mappedBefore);
#endif
    }
};

QTEST_GUILESS_MAIN(TestMemoryAdvice)
#include "tst_memoryadvice.moc"
