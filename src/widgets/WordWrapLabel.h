#pragma once

#include <QLabel>
#include <QStringList>

// A plain-text label whose lines break only between words. QLabel's own word
// wrap may break between any two Chinese characters ("金" / "额"); here a
// line breaks only after a punctuation mark (，：；、。！？| and their ASCII
// forms ,;!?) or at a space, and preferably after punctuation. A space next
// to a number or after an operator is no break: "40 注", "蓝球 2 个" and
// "= 40 注" stay whole. The text's own line breaks stay. The label never asks for less width than its widest
// word, so no word is ever split; it grows in height (height for width) when
// its lines have to wrap.
class WordWrapLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordWrapLabel)

public:
    explicit WordWrapLabel(QWidget *parent = nullptr);

    // The lines as the label shows them in a contents width of width pixels,
    // and at its present width.
    QStringList linesForWidth(int width) const;
    QStringList shownLines() const;

    // The units that are never split: the text cut after punctuation (a mark
    // stays with the word before it) and at the spaces where a line may break.
    static QStringList words(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int horizontalMargins() const;
    int verticalMargins() const;
};
