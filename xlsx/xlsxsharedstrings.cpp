// The shared strings part, read for the text cells that refer to it.
#include "xlsxdocument_p.h"
#include "xlsxutil.h"

namespace QXlsx {

using namespace detail;

bool Document::Private::parseSharedStrings(const QByteArray &data)
{
    // Entries are appended to sst in document order, so the position of each si is the index that
    // s-type cells look up in cellValue.
    QXmlStreamReader r(data);
    QString cur;
    bool inSi = false;
    int skipDepth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (inSi && (r.name() == QLatin1String("rPh") || r.name() == QLatin1String("phoneticPr"))) {
                // Phonetic runs are skipped so their reading text does not join the cell text.
                r.skipCurrentElement();
            } else if (inSi && r.name() == QLatin1String("t")) {
                // Rich text splits one string over several t elements; all of them are
                // concatenated into one entry.
                cur += r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("si")) {
            inSi = false;
            // An si with no t still appends an empty entry, which keeps the indices of later
            // entries aligned.
            sst.append(decodeCellText(cur));
        }
    }
    Q_UNUSED(skipDepth);
    return !r.hasError();
}

} // namespace QXlsx
