#pragma once
// The start-up splash: a borderless panel with the product's name in bold and one line of
// status text, on the colour "splash.back".
#include <QString>
#include <QWidget>

class QLabel;

class DlgStartup : public QWidget {
    Q_OBJECT
public:
    explicit DlgStartup(QWidget* parent = nullptr);

    QString StatusText() const;

protected:
    // A thin frame keeps the borderless panel apart from a light desktop.
    void paintEvent(QPaintEvent* event) override;

public slots:
    // Replaces the status line (callable through a queued call from any thread).
    void SetStatusText(const QString& text);

private:
    QLabel* title_;
    QLabel* status_;
};
