#pragma once

#include "downloadfinish.h"

class QWidget;

// The questions of finishing a download, asked in boxes whose default answer changes nothing:
// 否 keeps the stored records and adds the new ones, and keeps the stored name.
FinishQuestions askInBoxes(QWidget *parent);
