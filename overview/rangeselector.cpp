/*
 * Offers a list of range choices and two date pickers, and keeps its state in those three widgets
 * alone. A new choice, or a new date under Custom, goes out as changed. suggestDates and
 * setRequest block the signals of the widgets they set, so they emit nothing and their caller has
 * to refresh what depends on the range.
 */
#include "rangeselector.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString pickedDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

RangeSelector::RangeSelector(QWidget *parent)
    : QWidget(parent), choices(new QComboBox), fromEdit(new QDateEdit), toEdit(new QDateEdit)
{
    choices->setObjectName(QStringLiteral("comboBox_range"));
    fromEdit->setObjectName(QStringLiteral("dateEdit_from"));
    toEdit->setObjectName(QStringLiteral("dateEdit_to"));
    // The choice is kept as the item's data, so choice() and setChoice do not depend on the order
    // or wording of the items.
    for (RangeChoice choice : rangeChoices())
        choices->addItem(rangeChoiceText(choice), int(choice));
    for (QDateEdit *edit : {fromEdit, toEdit}) {
        edit->setDisplayFormat(pickedDateFormat);
        edit->setCalendarPopup(true);
        // Under the other choices the picked dates do not define the range, so their changes are
        // not announced.
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (choice() == RangeChoice::Custom)
                emit changed();
        });
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("范围：")));
    layout->addWidget(choices);
    layout->addWidget(fromEdit);
    layout->addWidget(new QLabel(QStringLiteral("至")));
    layout->addWidget(toEdit);
    layout->addStretch();
    setChoice(RangeChoice::Last14Days);
    connect(choices, &QComboBox::currentIndexChanged, this, [this] {
        updatePickers();
        emit changed();
    });
}

RangeChoice RangeSelector::choice() const
{
    return RangeChoice(choices->currentData().toInt());
}

QDate RangeSelector::from() const
{
    return fromEdit->date();
}

QDate RangeSelector::to() const
{
    return toEdit->date();
}

// updatePickers is called directly because the index signal does not come when the index stays the
// same or setRequest has blocked it.
void RangeSelector::setChoice(RangeChoice choice)
{
    choices->setCurrentIndex(choices->findData(int(choice)));
    updatePickers();
}

RangeRequest RangeSelector::request() const
{
    return {choice(), from(), to()};
}

void RangeSelector::setRequest(const RangeRequest &request)
{
    const QSignalBlocker blockChoices(choices);
    setChoice(request.choice);
    const QSignalBlocker blockFrom(fromEdit);
    const QSignalBlocker blockTo(toEdit);
    if (request.from.isValid())
        fromEdit->setDate(request.from);
    if (request.to.isValid())
        toEdit->setDate(request.to);
}

// An empty span has no dates to offer, and under Custom the dates belong to the user.
void RangeSelector::suggestDates(const DayRange &days)
{
    if (days.isEmpty() || choice() == RangeChoice::Custom)
        return;
    const QSignalBlocker blockFrom(fromEdit);
    const QSignalBlocker blockTo(toEdit);
    fromEdit->setDate(days.first);
    toEdit->setDate(days.last);
}

void RangeSelector::updatePickers()
{
    const bool custom = choice() == RangeChoice::Custom;
    fromEdit->setEnabled(custom);
    toEdit->setEnabled(custom);
}
