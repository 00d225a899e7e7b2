#pragma once

class QWidget;

// Lets every label under area grow to its text where a fixed maximum width would cut it, and
// keeps layouts from squeezing it below its text.
void fitLabelsToText(QWidget *area);
