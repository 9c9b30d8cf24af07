#pragma once
// The properties view: a two-column list of what a document or a program says about itself
// (preview/readers/DocumentProperties.h), read on the worker. Office documents (doc, ppt,
// xls, vsd; docx, pptx, xlsx) show their summary properties, programs (exe, dll) their
// version strings; the names are those of the texts "propid.", "docx." and "exif." of the
// language. A file with no properties shows an empty list.
//
// Settings: "font.list", "font.head". The list's pointer hints are answered here ("name:
// value", the value cut to 196 characters); its other commands go on to the owner.
#include <string>
#include <utility>
#include <vector>

#include "preview/DCViewBase.h"
#include "ui/lists/DCList.h"

using PropertyRows = std::vector<std::pair<std::string, std::string>>;

class DCFile : public DCViewBase, public DPropsCommand {
public:
    DCFile();

    int Load(const std::string& path, bool background) override;
    void Show(bool visible) override;
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    DCList& List() { return list_; }
    const PropertyRows& Rows() const { return rows_; }

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;
    void ReleaseWindowParts() override;

private:
    void Apply(PropertyRows rows);

    DCList list_;
    DProps imageLabels_;
    DProps propertyLabels_;
    DProps documentLabels_;
    PropertyRows rows_;
};

// The properties of the file at path as the view lists them: names and trimmed values.
PropertyRows ReadPropertyRows(const std::string& path, const DProps& imageLabels, const DProps& propertyLabels,
                              const DProps& documentLabels);
// The hint of a row: "name: value" with at most 196 characters of the value, trimmed.
std::string PropertyHint(const std::string& name, const std::string& value);
