#pragma once
#include <QFileDialog>
#include <functional>

namespace lumarest {

// Qt's own (widget) file dialog with a can-close event, as Windows file dialogs have: when the
// user confirms a file name (the accept button, Enter, a double-click), the handler decides
// whether the dialog may close; a "no" keeps it open with the name still chosen, so the user can
// choose another. The handler sees the confirmed name as selectedFiles().value(0).
//
// With a handler set the dialog asks no overwrite question of its own: the handler does.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    using CanCloseHandler = std::function<void(bool& canClose)>;

    FileDialog(QWidget* parent, const QString& caption);

    void setCanClose(CanCloseHandler handler);

public slots:
    void done(int result) override;

private:
    CanCloseHandler m_canClose;
};

} // namespace lumarest
