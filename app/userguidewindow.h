#pragma once

#include <QWidget>

class QTextBrowser;

// "使用说明": the user guide compiled into the program, with its pictures, in a window of its own
// that stays open beside the main window. Needs nothing installed under /usr/share/doc.
class UserGuideWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString guideSource; // the guide's resource

    explicit UserGuideWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // Scrolls the heading with this anchor (as the guide's contents link to it) to the top.
    void showSection(const QString &anchor);

private:
    QTextBrowser *m_browser;
};
