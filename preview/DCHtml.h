#pragma once
// The page view: an HTML file shown as a page. The page never runs a script and never
// reaches the network or another file: the browser answers no resource request (a picture,
// a style sheet, a frame), and a click on a link goes nowhere. Only the address "app:"
// is passed on, as "navigate" with "url", to the owner.
//
// Settings: "locked" (links are inert; always so in this view), "file" (the page's file:
// URL, built from the path's bytes). Accepts htm, html, xhtml and shtml. At most
// kPageLimit bytes of a page are read.
#include <QTextBrowser>
#include <cstddef>

#include "preview/DCViewBase.h"

inline constexpr std::size_t kPageLimit = std::size_t(1) << 20;

// A text browser that loads nothing the page refers to.
class InertBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit InertBrowser(QWidget* parent) : QTextBrowser(parent) {}
    QVariant loadResource(int type, const QUrl& name) override;
    // The resources the page asked for and did not get.
    int RefusedRequests() const { return refused_; }

private:
    int refused_ = 0;
};

class DCHtml : public DCViewBase {
public:
    DCHtml();

    int Load(const std::string& path, bool background) override;

    InertBrowser* Browser() const { return browser_; }

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;

private:
    void OnLink(const QUrl& url);

    InertBrowser* browser_ = nullptr;
};

// The page's text: decoded by its byte-order mark or its meta charset (UTF-8 otherwise), with
// its scripts left out.
QString DecodePage(const QByteArray& bytes);
