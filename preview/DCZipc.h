#pragma once
// The archive catalogue: the names of a zip archive's entries (folders too), one per row of
// a list. The catalogue is read on the worker; the list asks for the rows it shows. An
// archive without entries is declined (the host shows the file in the text view); an archive
// that cannot be read leaves the catalogue empty and says so below it.
//
// Settings: "style" (the list's), "font.list", "font.head". Accepts zip, jar and war. The
// list's commands other than its row texts go on to the owner unchanged.
#include <QPointer>
#include <memory>
#include <vector>

#include "preview/DCViewBase.h"
#include "ui/lists/DCList.h"

class QLabel;

// At most this many entries are listed; a last row tells how many more there are.
inline constexpr int kCatalogueLimit = 100000;

class DCZipc : public DCViewBase, public DPropsCommand {
public:
    DCZipc();

    int Load(const std::string& path, bool background) override;
    void Show(bool visible) override;
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    DCList& List() { return list_; }
    int RowCount() const { return static_cast<int>(names_.size()); }
    std::string RowText(int index) const;
    // The text below the catalogue when the archive could not be read (empty otherwise).
    QString ErrorText() const;

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;
    void ReleaseWindowParts() override;

private:
    void Apply(std::vector<std::string> names, const QString& error);

    DCList list_;
    QPointer<QLabel> error_;
    std::vector<std::string> names_;
};
