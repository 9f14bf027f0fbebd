#include "platform/FileDialog.h"

namespace lumarest {

FileDialog::FileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
    setOption(QFileDialog::DontUseNativeDialog);
}

void FileDialog::setCanClose(CanCloseHandler handler) {
    m_canClose = std::move(handler);
    setOption(QFileDialog::DontConfirmOverwrite, bool(m_canClose));
}

void FileDialog::done(int result) {
    // QFileDialog::accept() has already entered folders and refused impossible names; what comes
    // here accepted is a name the user confirmed.
    if (result == QDialog::Accepted && m_canClose) {
        bool canClose = true;
        m_canClose(canClose);
        if (!canClose) return;
    }
    QFileDialog::done(result);
}

} // namespace lumarest
