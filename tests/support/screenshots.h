#pragma once

#include <QString>

// Numbered pictures of the whole screen, as a person sees it, kept as test artifacts.
class Screenshots
{
public:
    explicit Screenshots(const QString &folder);

    // Saves NN-step.png once what is shown has been drawn; returns its path, empty on failure.
    QString take(const QString &step);

private:
    QString m_folder;
    int m_next = 1;
};
