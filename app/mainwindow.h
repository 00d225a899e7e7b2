#pragma once

#include "pumpdatabase.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class PumpStore;

class ChosenPump;
class DataExplor;
class InsightTab;
class UserGuideWindow;
class QComboBox;
class QLabel;

namespace Ui {
class MainWindow;
}

// The main window: menus, tool bar with the pump selector, and the explorer panel.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // When the store is read: in the constructor, or, on a server, once the window has shown
    // itself, saying meanwhile what it waits for, and drawing itself while it connects.
    enum class StoreLoad { BeforeShown, AfterShown };
    explicit MainWindow(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr,
                        StoreLoad load = StoreLoad::BeforeShown);
    ~MainWindow() override;

signals:
    // The store read after the window showed: the connect begins, and the first pump is shown.
    void storeLoading();
    void storeLoaded();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_downloadAct_triggered();
    void on_deldataAct_triggered();
    void on_patientListAct_triggered();
    void on_registPumpAact_triggered();
    void on_databaseSettingsAct_triggered();
    void on_importLegacyAct_triggered();
    void on_exitAct_triggered();
    void on_userGuideAct_triggered();
    void on_aboutAct_triggered();
    void showDownloadHistory();
    void showOperationLog();
    void showRecycleBin();

private:
    // Shows the selected pump; connected by hand to the selector, which the form does not know.
    void on_selPump_currentIndexChanged(int index);
    void fillToolBar();
    void plainToolBarTexts();
    void fillPumpSelector();
    // Brings the selector in line with the stored pumps: new ones at the top, gone ones out, the
    // rest in place. keepShown leaves the shown pump listed and shown even when it is gone.
    void followStoredPumps(bool keepShown);
    void setUpPumpListUpdates();
    // 下载历史..., 与上次下载比较..., 操作日志... and 回收站... after the menu's own entries, behind one separator.
    void addRecordViewItems();
    void setUpKeyboard();
    // Makes the pump current in the selector, adding it at the top when it is not listed, and
    // shows it with one refresh.
    void showInSelector(const QString &bodyCode);
    void warnIfStoreUnusable();
    // The selector, the first pump and the warnings of a store that cannot be used.
    void loadStore();
    void loadStoreAfterShown();
    // At start: an older program's Access db.mdb in the working folder, asked about once.
    void offerLegacyImport();
    void importLegacy(const QString &accessFile);
    QString databaseShown() const;
    // A store that cannot be used saves nothing: the actions that change records are off, each
    // saying why, rather than letting a whole download run into a failed save. Settings stay on,
    // so that another database can be chosen.
    // problem: why changes cannot be saved, as the user reads it; empty allows them.
    void setChangesAllowed(const QString &problem);
    QString fileReadOnlyProblem() const;
    // With no pump stored, the status bar says how to get one (or, with the store unusable, why not).
    void showHintWhenEmpty();
    // The shown pump's user, next to the selector and in the title.
    void showUserName();
    // The database in use, on the right of the status bar for the whole run.
    void showDatabaseInUse();
    void updateDeleteAction();

    Ui::MainWindow *ui;
    // Whether the store waits for the window's first showing.
    bool storeLoadWaits = false;
    DataExplor *explorer;
    InsightTab *overview;
    QComboBox *selPump = nullptr;
    // The selector's pump, for the menu entries that act on it.
    ChosenPump *chosenPump = nullptr;
    QLabel *userNameLabel = nullptr;
    // Why the store cannot be used; empty while it can.
    QString storeProblem;
    bool refreshEnabled = true;
    std::shared_ptr<PumpStore> m_store;
    PumpDatabase database;
    QPointer<UserGuideWindow> userGuide; // one window, kept while open
};
