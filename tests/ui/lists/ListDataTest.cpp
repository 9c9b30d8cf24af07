// The row store of owner-data lists: orders per column, the "comes first" convention of its
// "sort" command, typed keys, reading backwards, and sorting on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "ui/lists/DCListData.h"

namespace {

struct Record : DCItemData {
    Record(std::string name, std::int64_t size) : name(std::move(name)), size(size) {}
    std::string name;
    std::int64_t size;
};

const Record* RecordOf(const DProps& props, const char* key) { return static_cast<const Record*>(props.GetPointer(key)); }

// Answers "sort" as a store owner must: non-zero when data1 comes first. Column 0 by name,
// column 1 by size.
class StoreOwner : public DPropsCommand, public IDCSortKeys {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command == "wait") {
            std::lock_guard<std::mutex> guard(mutex);
            waits.push_back(props->GetInt("mode"));
            waitThreads.push_back(std::this_thread::get_id());
            return 1;
        }
        if (command != "sort") return 0;
        ++sortCalls;
        EXPECT_EQ(props->GetString("from"), "files.data");
        const Record* a = RecordOf(*props, "data1");
        const Record* b = RecordOf(*props, "data2");
        if (inconsistent) return (sortCalls % 3) != 0;
        if (props->GetInt("mode") == 1) return a->size < b->size;
        return a->name < b->name;
    }
    bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                  std::vector<DCSortKey>& keys) override {
        if (!useKeys) return false;
        ++keyCalls;
        EXPECT_EQ(request.from, "files.data");
        order.textFirst = request.column == 0;
        for (void* row : rows) {
            auto* record = static_cast<Record*>(row);
            keys.push_back({record->size, record->name});
        }
        return true;
    }

    std::mutex mutex;
    std::vector<int> waits;
    std::vector<std::thread::id> waitThreads;
    std::atomic<int> sortCalls{0};
    int keyCalls = 0;
    bool useKeys = false;
    bool inconsistent = false;
};

std::vector<std::string> Names(DCListData& store, int state) {
    std::vector<std::string> names;
    for (int i = 0; i < store.RowCount(); ++i) names.push_back(static_cast<Record*>(store.RowAt(i, state))->name);
    return names;
}

void Fill(DCListData& store) {
    store.AddRow(std::make_unique<Record>("c", 10));
    store.AddRow(std::make_unique<Record>("a", 30));
    store.AddRow(std::make_unique<Record>("d", 10));
    store.AddRow(std::make_unique<Record>("b", 20));
}

}  // namespace

TEST(ListData, SortsEachColumnOnceByTheOwnersComesFirstAnswer) {
    StoreOwner owner;
    DCListData store(&owner, 2, "files.data");
    Fill(store);
    store.SetSortState(1);
    EXPECT_TRUE(store.Sort());
    EXPECT_EQ(owner.waits, (std::vector<int>{1, 0}));
    EXPECT_EQ(Names(store, 1), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A negative state reads the same order backwards.
    EXPECT_EQ(Names(store, -1), (std::vector<std::string>{"d", "c", "b", "a"}));
    const int calls = owner.sortCalls;
    EXPECT_EQ(Names(store, 1), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(owner.sortCalls, calls);  // known orders are not computed again

    // The size column is ordered on first use; equal sizes keep their row order.
    EXPECT_EQ(Names(store, 2), (std::vector<std::string>{"c", "d", "b", "a"}));
    EXPECT_EQ(Names(store, -2), (std::vector<std::string>{"a", "b", "d", "c"}));
    EXPECT_EQ(store.IndexOf(store.Row(3), 2), 2);
    EXPECT_EQ(store.IndexOf(store.Row(3), -2), 1);

    // A column outside the store reads column 0; an index outside the rows reads nothing.
    EXPECT_EQ(Names(store, 7), Names(store, 1));
    EXPECT_EQ(store.RowAt(4, 1), nullptr);
    EXPECT_EQ(store.RowAt(-1, 1), nullptr);
    EXPECT_EQ(store.AddRow(nullptr), -1);

    // New rows make every order unknown again.
    store.AddRow(std::make_unique<Record>("0", 1));
    EXPECT_FALSE(store.IsSorted(1));
    EXPECT_EQ(Names(store, 2).front(), "0");
    store.Clear();
    EXPECT_EQ(store.RowCount(), 0);
    EXPECT_EQ(store.RowAt(0, 1), nullptr);
}

TEST(ListData, InconsistentAnswersGiveSomeOrderNeverABrokenSort) {
    // An owner that answers by the controls' signed convention, or at random, must not break
    // the sort: every row is still there exactly once.
    StoreOwner owner;
    owner.inconsistent = true;
    DCListData store(&owner, 1, "files.data");
    for (int i = 0; i < 5000; ++i) store.AddRow(std::make_unique<Record>(std::to_string(i), i));
    ASSERT_TRUE(store.Sort());
    std::vector<std::string> names = Names(store, 1);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 5000u);
}

TEST(ListData, TypedKeysReplaceTheSortCommand) {
    StoreOwner owner;
    owner.useKeys = true;
    DCListData store(&owner, 2, "files.data");
    store.SetKeySource(&owner);
    Fill(store);
    EXPECT_EQ(Names(store, 1), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Names(store, -2), (std::vector<std::string>{"a", "b", "d", "c"}));  // size, then name
    EXPECT_EQ(owner.keyCalls, 2);
    EXPECT_EQ(owner.sortCalls, 0);
}

TEST(ListData, SortsOnItsOwnThreadAndPostsTheWaits) {
    StoreOwner owner;
    DCListData store(&owner, 2, "files.data");
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    store.SetInterfacePoster([&](std::function<void()> work) {
        std::lock_guard<std::mutex> guard(postedMutex);
        posted.push_back(std::move(work));
    });
    for (int i = 0; i < 2000; ++i) store.AddRow(std::make_unique<Record>("n" + std::to_string(1999 - i), i));
    store.SetSortState(1);
    ASSERT_TRUE(store.SortInBackground());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(store.IsRunning());
    EXPECT_TRUE(owner.waits.empty());  // nothing reached the owner from the worker
    ASSERT_EQ(posted.size(), 2u);
    for (auto& work : posted) work();  // the interface thread runs what was posted
    EXPECT_EQ(owner.waits, (std::vector<int>{1, 0}));
    EXPECT_EQ(owner.waitThreads.front(), std::this_thread::get_id());
    EXPECT_TRUE(store.IsSorted(0));
    EXPECT_EQ(static_cast<Record*>(store.RowAt(0, 1))->name, "n0");
    EXPECT_FALSE(store.SortInBackground());  // already known
}

TEST(ListData, ClearStopsABackgroundSortAndPostedWaitsOutliveNothing) {
    StoreOwner owner;
    std::vector<std::function<void()>> posted;
    std::mutex postedMutex;
    {
        DCListData store(&owner, 1, "files.data");
        store.SetInterfacePoster([&](std::function<void()> work) {
            std::lock_guard<std::mutex> guard(postedMutex);
            posted.push_back(std::move(work));
        });
        for (int i = 0; i < 300000; ++i) store.AddRow(std::make_unique<Record>(std::to_string(static_cast<std::int64_t>(i) * 7919 % 300000), i));
        ASSERT_TRUE(store.SortInBackground());
        // Meanwhile the rows read in row order.
        EXPECT_NE(store.RowAt(0, 1), nullptr);
        store.Clear();
        EXPECT_FALSE(store.IsRunning());
        EXPECT_EQ(store.RowCount(), 0);
    }
    // The store is gone: what it posted does nothing when the interface thread runs it.
    for (auto& work : posted) work();
    EXPECT_TRUE(owner.waits.empty());
}
