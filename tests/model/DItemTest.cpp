#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DItem.h"

namespace {

std::string ChildNames(const DItem* item) {
    std::string out;
    for (const DItem* c = item->FirstChild(); c; c = c->Next()) out += c->name;
    return out;
}

TEST(DItemTest, LinkFlagsPlaceItemsAndKeepDepths) {
    DItem root("r");
    root.EnsureRecord();
    DItem* b = DItem::Create(&root, "b");
    DItem* a = DItem::Create(&root, "a", DItem::kAsChild);  // first child
    DItem* d = DItem::Create(&root, "d");
    DItem* c = DItem::Create(nullptr, "c");
    ASSERT_TRUE(c->Link(d, DItem::kBefore));
    DItem* e = DItem::Create(nullptr, "e");
    ASSERT_TRUE(e->Link(a, 0));  // right after a
    EXPECT_EQ(ChildNames(&root), "aebcd");
    EXPECT_TRUE(b->HasRecord());   // the parent has a record, so its children get one
    EXPECT_FALSE(c->HasRecord());  // created free

    DItem* deep = DItem::Create(b, "x");
    DItem::Create(deep, "y");
    EXPECT_EQ(deep->FirstChild()->Depth(), 3);
    ASSERT_TRUE(deep->Link(&root, DItem::kAppendChild));
    EXPECT_EQ(deep->Depth(), 1);
    EXPECT_EQ(deep->FirstChild()->Depth(), 2);
    EXPECT_FALSE(root.Link(deep, DItem::kAppendChild));  // never into its own subtree
    EXPECT_FALSE(DItem(std::string("free")).Link(&root, 0));  // a root has no siblings
    EXPECT_EQ(root.CountChildren(), 6);
    EXPECT_EQ(root.CountChildren(true), 7);
}

TEST(DItemTest, WalkIsPostOrderAndStops) {
    DItem root("r");
    DItem* a = DItem::Create(&root, "a");
    DItem::Create(a, "a1");
    DItem::Create(a, "a2");
    DItem::Create(&root, "b");
    std::string order;
    EXPECT_EQ(root.Walk([&](DItem* i) { order += i->name + " "; }), 5);
    EXPECT_EQ(order, "a1 a2 a b r ");

    std::atomic<bool> stop{false};
    int seen = root.Walk([&](DItem*) { stop = true; }, true, &stop);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(a->Walk([](DItem*) {}, false), 1);
}

TEST(DItemTest, SortChildrenIsStableAndSwapExchanges) {
    DItem root("r");
    for (const char* n : {"b2", "a1", "b1", "a2"}) DItem::Create(&root, n);
    root.SortChildren([](const DItem* x, const DItem* y) { return x->name[0] - y->name[0]; });
    EXPECT_EQ(ChildNames(&root), "a1a2b2b1");
    ASSERT_TRUE(root.Swap(root.FirstChild(), root.LastChild()));
    EXPECT_EQ(ChildNames(&root), "b1a2b2a1");
    EXPECT_EQ(root.LastChild()->Previous()->name, "b2");
}

TEST(DItemTest, FindByNameAndKey) {
    DItem root("r");
    DItem* a = DItem::Create(&root, "dup");
    DItem* b = DItem::Create(&root, "dup");
    b->key = "k.b";
    DItem* inner = DItem::Create(a, "inner");
    inner->key = "k.inner";
    EXPECT_EQ(root.FindChild("dup", 1), b);
    EXPECT_EQ(root.FindChild("DUP"), nullptr);  // byte for byte
    DItem* made = root.FindChild("new", 0, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(root.LastChild(), made);
    EXPECT_EQ(root.FindChildByKey("k.b"), b);
    EXPECT_EQ(root.FindByKey("k.inner", DItem::kSearchChildren), inner);
    EXPECT_EQ(a->FindByKey("k.b", DItem::kSearchSiblings | DItem::kSearchForward), b);
    EXPECT_EQ(b->FindByKey("k.inner", DItem::kSearchSiblings | DItem::kSearchChildren), inner);
    EXPECT_EQ(a->FindByKey("k.b", DItem::kSearchSiblings), nullptr);  // backward from a
}

struct Tracked : UBaseObject {
    explicit Tracked(int& n) : released(n) {}
    ~Tracked() override { ++released; }
    int& released;
};

TEST(DItemTest, DeleteReleasesRecordsAttachmentsAndCallbacksOnce) {
    int released = 0, callbacks = 0;
    DItem* root = new DItem("r");
    DItem* child = DItem::Create(root, "c");
    child->SetAttachment(0, std::make_unique<Tracked>(released));
    child->AddReleaseCallback([&](DItem* item) {
        EXPECT_EQ(item->name, "c");
        ++callbacks;
    });
    DItem* grand = DItem::Create(child, "g");
    grand->SetAttachment(2, std::make_unique<Tracked>(released));
    EXPECT_EQ(DItem::Delete(root), nullptr);
    EXPECT_EQ(released, 2);
    EXPECT_EQ(callbacks, 1);
}

TEST(DItemTest, DeepTreesAreBuiltWalkedAndDeletedWithoutRecursion) {
    DItem* root = new DItem("r");
    DItem* node = root;
    for (int i = 0; i < 200000; ++i) node = DItem::Create(node, "d");
    EXPECT_EQ(node->Depth(), 200000);
    EXPECT_EQ(root->Walk([](DItem*) {}), 200001);
    DItem::Delete(root);
}

TEST(DItemTest, CloneCopiesStructureAndPropertiesWithZeroedRecords) {
    DItem root("r");
    root.EnsureRecord().size = 10;
    root.key = "key";
    root.kind = 2;
    root.props.Put("path", "/x");
    DItem* child = DItem::Create(&root, "c");
    child->EnsureRecord().size = 5;
    DItem holder("h");
    DItem* copy = DItem::Clone(&root, &holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->key, "key");
    EXPECT_EQ(copy->kind, 2);
    EXPECT_STREQ(copy->props.Get("path"), "/x");
    EXPECT_EQ(copy->Record()->size, 0u);
    ASSERT_NE(copy->FirstChild(), nullptr);
    EXPECT_EQ(copy->FirstChild()->Depth(), 2);
    EXPECT_EQ(copy->FirstChild()->Record()->size, 0u);
}

TEST(EntryRecordTest, ExtensionsAndSizesOnDisk) {
    struct Case { const char* name; const char* extension; } cases[] = {
        {"archive.TAR.GZ", "gz"}, {"README", ""}, {".profile", "profile"}, {"a.", ""}, {"x.ÄB", "Äb"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeExtension(c.name), c.extension) << c.name;
    struct Size { std::uint64_t size; std::int64_t onDisk; } sizes[] = {
        {0, 0}, {1, 4096}, {4096, 4096}, {4097, 8192}, {1ull << 40, 1ll << 40},
    };
    for (const auto& s : sizes) EXPECT_EQ(SizeOnDisk(s.size, 4096), s.onDisk) << s.size;
    EXPECT_EQ(SizeOnDisk(5, 0), 5);

    EntryRecord r;
    r.SetAttributes(kAttrHidden | kAttrReadOnly);
    EXPECT_EQ(r.Files(), 3);  // the attribute word is the low half of the first count
    r.ZeroTail();
    EXPECT_EQ(r.Attributes(), 0u);
}

// A report tree: the root stores its folder, every item below answers "path", "name" and
// "base" from its place, and nothing is stored per item.
TEST(DItemTest, ReportItemsAnswerTheirNamesFromTheTree) {
    DItem root("/.");
    root.EnsureRecord();
    root.props.Put("path", "/data");
    root.UseTreeNames();
    DItem* docs = DItem::Create(&root, "docs");
    DItem* own = DItem::Create(docs, "** files **", DItem::kAsChild);
    own->EnsureRecord().type = kEntryFilesOf;
    DItem* deep = DItem::Create(DItem::Create(docs, "a b"), "c");
    DItem* rootFiles = DItem::Create(&root, "** files **");
    rootFiles->EnsureRecord().type = kEntryFilesOf;

    struct Case { const DItem* item; const char* path; const char* name; const char* base; } cases[] = {
        {&root, "/data", "", ""},
        {docs, "/data/docs", "docs", ""},
        {own, "/data/docs", "docs", ""},
        {deep, "/data/docs/a b/c", "c", "docs/a b"},
        {rootFiles, "/data", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->props.GetString("path"), c.path) << c.path;
        EXPECT_EQ(c.item->props.GetString("name"), c.name) << c.path;
        EXPECT_EQ(c.item->props.GetString("base"), c.base) << c.path;
        EXPECT_TRUE(c.item->props.Has("base"));
    }
    // Below the root folder "/" no slash is doubled.
    root.props.Put("path", "/");
    EXPECT_EQ(deep->props.GetString("path"), "/docs/a b/c");

    // A stored value wins; the raw pointer of an answered value stays valid.
    deep->props.Put("name", "shown");
    EXPECT_EQ(deep->props.GetString("name"), "shown");
    const char* path = docs->props.Get("path");
    docs->name = "renamed";
    EXPECT_STREQ(path, "/docs");
    EXPECT_FALSE(DItem("free").props.Has("path"));
}

TEST(DItemTest, ErrorCodesAnswerTheirTextAndListsHoldEverything) {
    DItem root("/.");
    root.props.Put("path", "/r");
    root.UseTreeNames();
    DItem* locked = DItem::Create(&root, "locked");
    EXPECT_FALSE(locked->props.Has("error"));
    locked->SetErrorCode(5);
    EXPECT_EQ(locked->props.GetInt("error"), 5);
    EXPECT_EQ(locked->props.GetString("error.text"), "Access is denied");

    // Taken as a plain list, the item stores what it answered, in the usual order.
    DProps& list = locked->props;
    ASSERT_EQ(list.Count(), 5);
    EXPECT_STREQ(list.NameAt(0), "path");
    EXPECT_STREQ(list.ValueAt(0), "/r/locked");
    EXPECT_STREQ(list.NameAt(4), "error.text");
    ASSERT_TRUE(locked->props.RemoveAt(locked->props.Find("error")));
    EXPECT_FALSE(locked->props.Has("error"));

    // A copy carries the values, not the place they came from.
    DItem holder("h");
    DItem* copy = DItem::Clone(locked, &holder);
    EXPECT_EQ(copy->props.GetString("path"), "/r/locked");
}

// The item stays small: its name lives in the same allocation, nothing else is allocated
// until a property is stored, and the text members read like strings.
TEST(DItemTest, FolderItemsStayCompact) {
    static_assert(sizeof(DItem) <= 160, "a folder item must not grow back");
    DItem root("/.");
    root.EnsureRecord();
    root.UseTreeNames();
    const std::string name = "a-folder-name-of-32-bytes-length";
    DItem* folder = DItem::Create(&root, name);
    EntryTotals totals;
    totals.size = 7;
    folder->SetTotals(totals);
    EXPECT_EQ(folder->MemoryBytes(), sizeof(DItem) + name.size() + 1);
    EXPECT_EQ(folder->name, name);
    EXPECT_EQ(folder->name + "/x", name + "/x");
    EXPECT_EQ(std::string(folder->name.c_str()), name);
    EXPECT_TRUE(folder->key.empty());

    folder->name = "short";  // fits where the old name was
    folder->key = "k";
    EXPECT_EQ(root.FindChild("short"), folder);
    EXPECT_EQ(std::string(folder->key.empty() ? folder->name : folder->key), "k");
    folder->name = name + name;  // does not fit: moves to the side block
    EXPECT_EQ(folder->name.size(), 2 * name.size());
    EXPECT_GT(folder->MemoryBytes(), sizeof(DItem) + name.size() + 1);
}

// The full record is made only when asked for; numbers and texts stay in step.
TEST(DItemTest, TheFullRecordIsMadeWhenAskedFor) {
    DItem root("/.");
    DItem* empty = DItem::Create(&root, "holiday.2024");
    EntryTotals totals;
    totals.type = kEntryFolder;
    totals.modified = 77;
    empty->SetTotals(totals, true);  // an empty folder: its record is its own entry
    const std::size_t compact = empty->MemoryBytes();
    const EntryRecord* record = static_cast<const DItem*>(empty)->Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "holiday.2024");
    EXPECT_EQ(record->extension, "2024");
    EXPECT_EQ(record->modified, 77);
    EXPECT_GT(empty->MemoryBytes(), compact);

    empty->Record()->size = 5;  // writes through the full record count from now on
    EXPECT_EQ(empty->Totals().size, 5u);
    totals.size = 9;
    empty->SetTotals(totals);
    EXPECT_EQ(record->size, 9u);
    EXPECT_EQ(record->name, "");

    EntryRecord named;
    named.name = "other";
    DItem* odd = DItem::Create(&root, "x");
    odd->SetRecord(named);  // texts of its own: kept as they are
    EXPECT_EQ(odd->Record()->name, "other");
    odd->DropRecord();
    EXPECT_FALSE(odd->HasRecord());
    EXPECT_EQ(odd->Totals(), EntryTotals{});
}

}  // namespace
