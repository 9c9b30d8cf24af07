#pragma once
// Small lists, trees and owners shared by the export tests.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Props.h"
#include "ui/export/MemoryExportSource.h"

// An owner that answers "item.data" from a table keyed by the row's "index" (lists) or by
// the label its "data" points at (trees), and remembers every request it was sent.
class FakeOwner : public DPropsCommand {
public:
    std::map<std::string, DProps> answers;  // key: "index" value, or the data's text
    std::vector<DProps> requests;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command != "item.data" || !props) return 0;
        requests.push_back(*props);
        std::string key = props->GetString("index");
        if (const void* data = props->GetPointer("data")) key = *static_cast<const std::string*>(data);
        auto it = answers.find(key);
        if (it == answers.end()) return 0;
        props->CopyFrom(&it->second);
        return 1;
    }
};

inline DProps Cells(std::initializer_list<std::string> values) {
    DProps props;
    int i = 0;
    for (const std::string& value : values) props.Put(std::to_string(i++), value);
    return props;
}

// Two columns and two rows whose names need escaping or are not ASCII.
inline void FillSmallList(MemoryExportList& list) {
    list.SetName("files");
    list.SetColumns({{"Name", 120}, {"Size", 60}});
    list.AddRow({"a&b<c>.txt", "1 KB"});
    list.AddRow({"Отчёт \"1\".txt", "2 KB"});
}

// Every item's data points at its own label, which FakeOwner uses as the answer's key.
// /home (expanded)
//     docs (collapsed, one child)
//         hidden.txt
//     Фото & видео (expanded)
//         <raw>.jpg
//     empty (leaf)
struct SmallTree {
    MemoryExportTree tree;
    std::deque<std::string> keys;  // stable addresses
    ExportItem home, docs, hidden, photos, raw, empty;

    ExportItem Add(ExportItem parent, const std::string& label) {
        return tree.AddItem(parent, label, &keys.emplace_back(label));
    }

    SmallTree() {
        tree.SetName("folders");
        tree.SetColumns({{"Folder", 200}, {"Size", 80}});
        home = Add(0, "/home");
        docs = Add(home, "docs");
        hidden = Add(docs, "hidden.txt");
        photos = Add(home, "Фото & видео");
        raw = Add(photos, "<raw>.jpg");
        empty = Add(home, "empty");
        tree.SetExpanded(home, true);
        tree.SetExpanded(photos, true);
    }
};
