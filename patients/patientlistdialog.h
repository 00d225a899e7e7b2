#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class PumpStore;

class PatientListFilter;
class PatientListModel;
class RecordCountReader;

namespace Ui {
class PatientList;
}

// Lists every stored pump with its user, newest download first; the user narrows the list by
// typing part of a body code or name and chooses a pump with Enter or a double click.
class PatientListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PatientListDialog(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr);
    ~PatientListDialog() override;

    // The body code of the chosen pump once the dialog was accepted.
    QString chosenBodyCode() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPatients();
    void search(const QString &text);
    void chooseRow(const QModelIndex &index);
    void updateStatus();

    Ui::PatientList *ui;
    PatientListModel *m_model = nullptr;
    PatientListFilter *m_filter = nullptr;
    RecordCountReader *m_counts = nullptr;
    QString m_problem;
    bool m_counting = false;
    std::shared_ptr<PumpStore> m_store;
};
