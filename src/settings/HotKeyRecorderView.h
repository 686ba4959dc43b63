#pragma once

#include "stores/AppSettingsStore.h"

#include <QWidget>

#include <functional>
#include <string>

namespace wrenfold {

// The show/hide shortcut's recorder: a rounded field with the shortcut's glyphs. A click starts recording
// ("Press new shortcut…", the held modifiers shown live); the next key with a glyph is reported through
// `onRecord`, a key without one through `onRejectKey`; Escape, a second click or losing focus stop without
// reporting. While recording it holds the keyboard and swallows every key, so no shortcut of the application
// fires and a combination another program has taken reaches it too.
class HotKeyRecorderView final : public QWidget {
public:
    static constexpr int kWidth = 132;
    static constexpr int kHeight = 24;

    explicit HotKeyRecorderView(QWidget* parent = nullptr);

    // The shortcut in force; shown at once unless a recording runs.
    void setIdleGlyphs(const std::string& glyphs);
    bool isRecording() const { return isRecording_; }
    QString labelText() const { return label_; }

    std::function<void(StoredHotKeyShortcut)> onRecord;
    std::function<void()> onRejectKey;

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void stopRecording();
    // At least kWidth, and wide enough for the prompt and the shortcut in force, whole.
    void fitWidth();
    void showHeldModifiers(Qt::KeyboardModifiers modifiers);

    QString idleGlyphs_;
    QString label_;
    bool isRecording_ = false;
};

} // namespace wrenfold
