/*
 * Builds both pages as one growing string of HTML and returns it as UTF-8. The two public
 * functions share the small builders above them: head() opens the document and its body, figure()
 * makes one linked picture, and each page function closes what head() left open. Plain text goes
 * through escaped() and file names through href() on their way into the markup. The scripts find
 * their elements by id, class, field name and data attribute, so those names must stay the same in
 * the markup, the style and the scripts.
 */
#include "galleryhtml.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

namespace Sim {

namespace {

// The first rule needs its !important: the later display rules for section and others would
// otherwise beat the hidden attribute, and the filters would hide nothing there. The class
// "double" is set on body by the script when size 2 is picked.
constexpr char Style[] = R"(
[hidden] { display: none !important; } /* the filters hide with the attribute, whatever the display */
body { font: 14px/1.4 sans-serif; margin: 0 1.5em 2em; background: #f3f3f1; color: #222; }
h1 { font-size: 1.4em; margin: .8em 0 .2em; }
h2 { font-size: 1.1em; margin: 1.4em 0 .4em; }
h2 small { font-weight: normal; color: #555; }
form { position: sticky; top: 0; background: #f3f3f1; padding: .5em 0; border-bottom: 1px solid #ccc; z-index: 1; }
form label { margin-right: 1.2em; }
section { display: inline-block; vertical-align: top; margin-right: 28px; }
section h2 small { display: block; max-width: 240px; min-height: 2.6em; }
.shots { display: flex; flex-wrap: wrap; gap: 14px; }
figure { margin: 0; }
figure img { display: block; width: 240px; height: 320px; box-shadow: 0 1px 4px #0004; background: #fff; }
body.double figure img { width: 480px; height: 640px; image-rendering: pixelated; }
figcaption { font-size: 12px; color: #444; max-width: 240px; margin-top: 3px; }
body.double figcaption { max-width: 480px; }
.warning { color: #a00; font-weight: bold; }
ul.notes { color: #444; }
img.broken { outline: 3px solid #a00; }
)";

// Counts the pictures that loaded once the page has: body's data-loaded, and a warning for the
// ones that did not.
constexpr char ImageCheck[] = R"(
window.addEventListener('load', function () {
  var images = document.querySelectorAll('img');
  var loaded = 0;
  images.forEach(function (img) {
    if (img.naturalWidth > 0) loaded++;
    else img.classList.add('broken');
  });
  document.body.dataset.loaded = loaded;
  if (loaded < images.length) {
    var warning = document.getElementById('broken');
    warning.hidden = false;
    warning.textContent = (images.length - loaded) + ' of ' + images.length +
      ' pictures could not be loaded.';
  }
});
)";

// Filters by the figures' data attributes; the address's "#skin=03&theme=Night" picks them too.
constexpr char Filters[] = R"(
(function () {
  var form = document.getElementById('filters');
  var fields = ['skin', 'theme', 'language'];
  var figures = Array.prototype.slice.call(document.querySelectorAll('figure[data-theme]'));
  function apply() {
    var shown = 0;
    figures.forEach(function (figure) {
      var match = fields.every(function (field) {
        var want = form.elements[field].value;
        return want === '' || figure.dataset[field] === want;
      });
      figure.hidden = !match;
      if (match) shown++;
    });
    document.querySelectorAll('section.state').forEach(function (section) {
      section.hidden = !section.querySelector('figure:not([hidden])');
    });
    document.body.classList.toggle('double', form.elements.size.value === '2');
    document.getElementById('count').textContent =
      shown + ' of ' + figures.length + ' pictures shown';
  }
  function fromAddress() {
    location.hash.replace(/^#/, '').split('&').forEach(function (pair) {
      var parts = pair.split('=');
      var field = form.elements[decodeURIComponent(parts[0] || '')];
      var value = decodeURIComponent(parts[1] || '');
      if (field && field.options && Array.prototype.some.call(field.options,
          function (option) { return option.value === value; }))
        field.value = value;
    });
  }
  function toAddress() {
    var pairs = [];
    fields.concat(['size']).forEach(function (field) {
      var value = form.elements[field].value;
      if (value !== '' && !(field === 'size' && value === '1'))
        pairs.push(field + '=' + encodeURIComponent(value));
    });
    history.replaceState(null, '', pairs.length ? '#' + pairs.join('&') : location.pathname);
  }
  form.hidden = false;
  form.addEventListener('change', function () { apply(); toAddress(); });
  window.addEventListener('hashchange', function () { fromAddress(); apply(); });
  fromAddress();
  apply();
})();
)";

QString escaped(const QString &text)
{
    // Quotes are replaced only when double, so every attribute that takes such text must stand in
    // double quotes.
    return text.toHtmlEscaped();
}

// A file under the page's folder as a relative URL: names may hold "#", "?" or spaces.
QString href(const QString &file)
{
    // The slash is left alone so that a file in a subfolder keeps its path: "a/03#b c.png" becomes
    // "a/03%23b%20c.png". The result has no quote or ampersand, so it fits an attribute without
    // further escaping.
    return QString::fromLatin1(QUrl::toPercentEncoding(file, "-._~/"));
}

QString head(const QString &heading)
{
    // Both values go in through one arg() call, which does not look for placeholders in the text
    // it inserts; a heading with "%2" in it stays as it is. The empty paragraph "broken" is where
    // ImageCheck puts its warning, and body stays open for the caller.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width\">\n"
                          "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n<h1>%1</h1>\n"
                          "<p id=\"broken\" class=\"warning\" hidden></p>\n")
        .arg(escaped(heading), QLatin1String(Style));
}

QString select(const QString &field, const QString &label, const QStringList &values)
{
    // The empty value stands for "all": the script takes it as no condition. Label and field are
    // inserted as they are, so they must be fixed words, not outside text.
    QString html = QStringLiteral("<label>%1 <select name=\"%2\"><option value=\"\">all</option>")
                       .arg(label, field);
    // These options carry no value attribute, so the browser uses their text as the value. That
    // text is what the script compares with the figures' data attributes.
    for (const QString &value : values)
        html += QStringLiteral("<option>%1</option>").arg(escaped(value));
    return html + QStringLiteral("</select></label>\n");
}

QStringList distinct(const QList<SheetPicture> &pictures, QString SheetPicture::*field)
{
    // The list keeps the order of first appearance and the set only answers whether a value was
    // seen: Night, Day, Night gives Night, Day. Sorting here would make the filter's order differ
    // from the sheet's.
    QStringList values;
    QSet<QString> seen;
    for (const SheetPicture &picture : pictures) {
        if (!seen.contains(picture.*field)) {
            seen.insert(picture.*field);
            values.append(picture.*field);
        }
    }
    return values;
}

QString figure(const QString &file, const QString &alt, const QString &caption,
    const QString &attributes = QString())
{
    // One arg() call for all four is essential: href() can return "%20", which a second, chained
    // arg() could take for a placeholder. Attributes must begin with a space, as they follow the
    // tag name directly, and caption is markup that the caller has already escaped.
    return QStringLiteral("<figure%1><a href=\"%2\"><img src=\"%2\" width=\"240\" height=\"320\" "
                          "alt=\"%3\"></a><figcaption>%4</figcaption></figure>\n")
        .arg(attributes, href(file), escaped(alt), caption);
}

QString notes(const QString &title, const QList<SheetNote> &list)
{
    // An empty list gives no text at all, so the page shows no heading without entries.
    if (list.isEmpty())
        return QString();
    // The title goes in before the count by chained calls, so it must not hold a placeholder of
    // its own.
    QString html = QStringLiteral("<h2>%1 <small>(%2)</small></h2>\n<ul class=\"notes\">\n")
                       .arg(escaped(title))
                       .arg(list.size());
    for (const SheetNote &note : list)
        html += QStringLiteral("<li><b>%1</b>: %2</li>\n")
                    .arg(escaped(note.name), escaped(note.reason));
    return html + QStringLiteral("</ul>\n");
}

} // namespace

QByteArray contactSheet(const QString &heading, const QList<SheetPicture> &pictures,
    const QList<SheetNote> &skipped, const QList<SheetNote> &failed)
{
    QString html = head(heading);
    html += QStringLiteral("<p>%1 pictures, each 240 &times; 320; a click opens one alone.</p>\n")
                .arg(pictures.size());
    // The lists of notes stand at the very end of the page, so failures are announced here at the
    // top as well.
    if (!failed.isEmpty())
        html += QStringLiteral("<p class=\"warning\">%1 pictures could not be taken (below).</p>\n")
                    .arg(failed.size());
    // The form starts hidden and the script reveals it, so a browser without scripts shows no
    // controls that do nothing.
    html += QStringLiteral("<form id=\"filters\" hidden>\n");
    html += select(
        QStringLiteral("skin"), QStringLiteral("Skin"), distinct(pictures, &SheetPicture::skin));
    html += select(
        QStringLiteral("theme"), QStringLiteral("Theme"), distinct(pictures, &SheetPicture::theme));
    html += select(QStringLiteral("language"), QStringLiteral("Language"),
        distinct(pictures, &SheetPicture::language));
    // The size has no "all" choice and its values differ from its texts, so select() does not fit.
    // Value 1 is the default, which the script leaves out of the address; "count" is filled by the
    // script.
    html += QStringLiteral("<label>Size <select name=\"size\"><option value=\"1\">240 &times; 320"
                           "</option><option value=\"2\">2 &times;</option></select></label>\n"
                           "<span id=\"count\"></span>\n</form>\n");
    QString group;
    // A section opens whenever the group changes from one picture to the next, so pictures of a
    // group must come together: A, A, B makes two sections, but A, B, A would make three.
    for (const SheetPicture &picture : pictures) {
        if (picture.group != group) {
            // The group is null until the first section opens, so there is nothing to close before
            // it.
            if (!group.isNull())
                html += QStringLiteral("</div>\n</section>\n");
            group = picture.group;
            html += QStringLiteral("<section class=\"state\" data-state=\"%1\">\n<h2>%1 "
                                   "<small>%2</small></h2>\n<div class=\"shots\">\n")
                        .arg(escaped(picture.group), escaped(picture.groupTitle));
        }
        // These must hold the same values as the filter options, because the script compares them
        // exactly.
        const QString attributes
            = QStringLiteral(" data-skin=\"%1\" data-theme=\"%2\" data-language=\"%3\"")
                  .arg(escaped(picture.skin), escaped(picture.theme), escaped(picture.language));
        html += figure(picture.file, picture.caption,
            QStringLiteral("%1<br>%2 &middot; %3")
                .arg(escaped(picture.caption), escaped(picture.theme), escaped(picture.language)),
            attributes);
    }
    // Closes the last section, which no change of group has ended; with no pictures none was
    // opened.
    if (!group.isNull())
        html += QStringLiteral("</div>\n</section>\n");
    html += notes(QStringLiteral("Skipped: not reached on that desktop"), skipped);
    html += notes(QStringLiteral("Failed"), failed);
    // The script comes last because Filters looks up the form and the figures as soon as it runs.
    // Both texts go in unescaped: a browser reads script content literally, and an escaped "&&"
    // would break it.
    html += QStringLiteral("<script>%1%2</script>\n</body>\n</html>\n")
                .arg(QLatin1String(ImageCheck), QLatin1String(Filters));
    // The encoding must agree with the charset that head() declares.
    return html.toUtf8();
}

QByteArray report(const QString &heading, const QList<ReportEntry> &entries, int matching)
{
    QString html = head(heading);
    // The entries are just the pictures that do not match, so their number is the second count:
    // 118 matching and 2 entries read "118 pictures match, 2 do not".
    html += QStringLiteral("<p>%1 pictures match, %2 do not. <a href=\"index.html\">All the "
                           "pictures taken</a>.</p>\n")
                .arg(matching)
                .arg(entries.size());
    for (const ReportEntry &entry : entries) {
        html += QStringLiteral("<section class=\"difference\">\n<h2>%1 <small>%2</small></h2>\n"
                               "<div class=\"shots\">\n")
                    .arg(escaped(entry.name), escaped(entry.verdict));
        // An empty file name leaves its figure out, so an entry without a golden picture can show
        // the actual one alone.
        if (!entry.expected.isEmpty())
            html += figure(entry.expected, QStringLiteral("expected"), QStringLiteral("expected"));
        if (!entry.actual.isEmpty())
            html += figure(entry.actual, QStringLiteral("actual"), QStringLiteral("actual"));
        if (!entry.difference.isEmpty())
            html += figure(entry.difference, QStringLiteral("difference"),
                QStringLiteral("difference: changed pixels in magenta"));
        html += QStringLiteral("</div>\n</section>\n");
    }
    // Filters is left out here: it needs the filter form, which this page does not have, and would
    // stop at its first use.
    html
        += QStringLiteral("<script>%1</script>\n</body>\n</html>\n").arg(QLatin1String(ImageCheck));
    return html.toUtf8();
}

} // namespace Sim
