#include "patientlistdialog.h"

#include "patientcolumns.h"
#include "patientlistfilter.h"
#include "patientlistmodel.h"
#include "storedpatient.h"
#include "pumpdatabase.h"
#include "recordcountreader.h"
#include "ui_patientlist.h"
#include "pumpstore.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

namespace {
// Column widths follow the first rows only: measuring ten thousand would delay the list.
constexpr int rowsMeasured = 200;
} // namespace

PatientListDialog::PatientListDialog(std::shared_ptr<PumpStore> store, QWidget *parent)
    : QDialog(parent), ui(new Ui::PatientList), m_store(std::move(store))
{
    ui->setupUi(this);
    QPushButton *choose = ui->buttonBox->button(QDialogButtonBox::Ok);
    choose->setText(QStringLiteral("选择"));
    choose->setDefault(true);
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QTableView *view = ui->patientView;
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setResizeContentsPrecision(rowsMeasured);
    connect(view, &QTableView::doubleClicked, this, &PatientListDialog::chooseRow);
    // The arrow keys move through the list while the search field keeps the focus.
    ui->searchEdit->installEventFilter(this);
    connect(ui->searchEdit, &QLineEdit::textChanged, this, &PatientListDialog::search);

    loadPatients();
}

PatientListDialog::~PatientListDialog()
{
    delete ui;
}

void PatientListDialog::loadPatients()
{
    PumpDatabase db(m_store);
    db.open();
    QList<PatientRow> rows;
    if (!readStoredPatients(db, &rows))
        m_problem = QStringLiteral("病人列表读取失败：%1").arg(db.lastError());
    m_model = new PatientListModel(rows, this);
    m_filter = new PatientListFilter(m_model, this);
    QTableView *view = ui->patientView;
    view->setModel(m_filter);
    view->sortByColumn(PatientColumn::DownloadTime, Qt::DescendingOrder);
    view->resizeColumnsToContents();
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(current.isValid());
    });
    search(QString());

    if (!m_problem.isEmpty() || rows.isEmpty())
        return;
    m_counts = new RecordCountReader(m_store, this);
    connect(m_counts, &RecordCountReader::countsRead, m_model, &PatientListModel::setCounts);
    connect(m_counts, &RecordCountReader::tableDone, m_model, &PatientListModel::finishCounts);
    connect(m_counts, &RecordCountReader::finished, this, [this] {
        m_counting = false;
        updateStatus();
    });
    connect(m_counts, &RecordCountReader::failed, this, [this](const QString &error) {
        m_counting = false;
        m_problem = QStringLiteral("记录数统计失败：%1").arg(error);
        updateStatus();
    });
    m_counting = true;
    m_counts->start();
    updateStatus();
}

void PatientListDialog::search(const QString &text)
{
    m_filter->setSearchText(text);
    // Enter takes the best match: "王芳" means 王芳 even when 王芳芳 downloaded later.
    QTableView *view = ui->patientView;
    const int best = m_filter->bestRow();
    // A negative row means that nothing matches. Otherwise the row is one of the filter's, as the
    // view shows them.
    if (best >= 0) {
        view->scrollToTop();
        view->setCurrentIndex(m_filter->index(best, 0));
    } else {
        view->selectionModel()->clear();
        // Done directly because no change of row is signalled when there was no current row
        // before, as with an empty list.
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    }
    updateStatus();
}

void PatientListDialog::chooseRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The row must be current before the dialog closes, because chosenBodyCode looks it up
    // afterwards.
    ui->patientView->setCurrentIndex(index);
    accept();
}

void PatientListDialog::updateStatus()
{
    // A problem takes precedence over the counts, and nothing clears it, so it stays while the
    // user searches.
    if (!m_problem.isEmpty()) {
        ui->statusLabel->setText(m_problem);
        return;
    }
    const int all = m_model->rowCount();
    const int shown = m_filter->rowCount();
    // With 3 of 120 pumps matching, the text names both numbers; when all match, only the total.
    QString text = shown == all ? QStringLiteral("共 %1 台泵").arg(all)
                                : QStringLiteral("找到 %1 台，共 %2 台泵").arg(shown).arg(all);
    if (m_counting)
        text += QStringLiteral("（正在统计记录数…）");
    ui->statusLabel->setText(text);
}

// The row belongs to the filter, not to the model behind it, so the filter must translate it.
// Without a current row the result is empty.
QString PatientListDialog::chosenBodyCode() const
{
    const QModelIndex current = ui->patientView->currentIndex();
    return current.isValid() ? m_filter->bodyCode(current.row()) : QString();
}

// Passes the keys that move between rows to the list and returns true, so the search field does
// not act on them as well. All other keys, Home and End among them, stay with the field.
bool PatientListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->searchEdit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(ui->patientView, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
