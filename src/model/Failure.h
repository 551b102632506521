#pragma once

#include <QString>

#include <stdexcept>

// What the model's and the repository's errors have in common: a failure text
// the user is shown as it stands. A handler that reports either catches this
// once.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

    const QString& failureText() const noexcept { return m_text; }

private:
    QString m_text;
};
