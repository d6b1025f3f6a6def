/*
 * Keeps the texts of the open documents in step with the client and answers each notification with
 * an event saying which document changed. take() routes a readable notification to open, change,
 * save or close; takeSkipped() and takeUnreadable() get messages that could not be read whole and
 * can only mark the text as lost or out of sync. New text goes into a fresh document, which
 * changed() gives the next revision before the lock is let go, so a pointer from current() stays a
 * steady snapshot. The private methods take no lock themselves: their callers hold it.
 */
#include "document_sync.h"

#include <new>

#include "../documents/content_change.h"
#include "../protocol/message_head.h"
#include "../protocol/params.h"

namespace Varnix::LanguageServer {
namespace {

DocumentEvent problem(std::string text) { return DocumentEvent{DocumentEvent::Kind::problem, {}, std::move(text)}; }

// take() sends whatever passes here and is not one of the first three to close(), so a method
// added to this list needs a branch there as well.
bool isDocumentNotification(const std::string& method) {
    return method == "textDocument/didOpen" || method == "textDocument/didChange" || method == "textDocument/didSave" ||
           method == "textDocument/didClose";
}

}  // namespace

// Requests are only watched here and still go to the server. Watching them as they pass means a
// notification is judged by the state at its own place in the stream, even if the server has not
// handled the initialize or shutdown before it yet.
std::optional<DocumentEvent> DocumentSync::take(IncomingMessage& message) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (message.kind == IncomingMessage::Kind::request) {
        // The life cycle as the server will see it, in the order of the stream.
        if (message.method == "initialize" && !initialized) {
            // The encoding is settled before a later didChange is applied, because edits give
            // their positions in it. Missing capabilities negotiate as null, and a second
            // initialize changes nothing.
            const auto capabilities = message.params.is_object() ? message.params.find("capabilities") : message.params.end();
            encoding = negotiatePositionEncoding(message.params.is_object() && capabilities != message.params.end() ? *capabilities : Json());
            initialized = true;
        }
        if (message.method == "shutdown" && initialized) shutDown = true;
        return std::nullopt;
    }
    if (message.kind != IncomingMessage::Kind::notification || !isDocumentNotification(message.method)) return std::nullopt;
    // An event, not nullopt, which would pass the message on to the server. Its empty text keeps
    // it out of the log.
    if (!initialized || shutDown) return DocumentEvent{DocumentEvent::Kind::problem, {}, {}};  // dropped, nothing to say
    try {
        if (message.method == "textDocument/didOpen") return open(message.params);
        if (message.method == "textDocument/didChange") return change(message.params);
        if (message.method == "textDocument/didSave") return save(message.params);
        return close(message.params);
    } catch (const RequestError& error) {
        // A notification has no reply to carry an error, so it comes back as text to log.
        return problem(message.method + ": " + error.what());
    } catch (const std::bad_alloc&) {
        return problem(message.method + ": not enough memory");
    }
}

// The document is built in full before it enters the map: a didOpen with a missing field leaves
// the map as it was. Opening a URI that is already open replaces its document.
DocumentEvent DocumentSync::open(Json& params) {
    Json& textDocument = requiredField(params, "textDocument");
    std::string uri = requiredString(textDocument, "uri");
    const Json version = requiredWholeNumber(textDocument, "version");
    auto document = std::make_shared<OpenDocument>();
    document->uri = uri;
    document->replaceText(takeString(textDocument, "text"));
    changed(*document, version);
    documents[uri] = std::move(document);
    return DocumentEvent{DocumentEvent::Kind::opened, std::move(uri), {}};
}

DocumentEvent DocumentSync::change(Json& params) {
    Json& textDocument = requiredField(params, "textDocument");
    const std::string uri = requiredString(textDocument, "uri");
    if (!documents.count(uri)) {
        return problem("a change for a document that is not open was ignored: " + uri +
                       " (the client must send textDocument/didOpen first)");
    }
    const Json version = requiredWholeNumber(textDocument, "version");
    Json& changes = requiredField(params, "contentChanges");
    if (!changes.is_array()) throw RequestError(ErrorCode::invalidParams, "\"contentChanges\" must be an array");
    // The document handed out stays as it is (a check may be reading it): the
    // changes make a new one from its text, which no other thread sees before
    // the lock is let go.
    const Document current = documents.at(uri);
    // Built from the old document before replaced() takes that out of the map; `current` keeps it
    // alive until the edits are done.
    ContentChanges edits(*current, encoding);
    // Stays null until replaced() succeeds, which tells the handlers below whether a new document
    // was begun.
    OpenDocument* document = nullptr;
    try {
        document = &replaced(uri);
        // Array order matters: in the protocol each range refers to the text left by the changes
        // before it.
        for (Json& each : changes) edits.apply(*document, each);
        edits.finish(*document);
    } catch (const std::bad_alloc&) {
        // The change cannot be applied, and a later one would apply to the wrong
        // text: the document waits for a full text.
        document = outOfSync(uri);
        if (!document) throw;
    } catch (...) {
        // Whatever was applied stays applied: the text is checked again either way.
        if (document) {
            try {
                edits.finish(*document);
            } catch (const std::bad_alloc&) {
                document = outOfSync(uri);
            }
            if (document) changed(*document, version);
        }
        throw;
    }
    // Reached after running out of memory too: the document waiting for a full text also takes the
    // new version and revision, which makes checks of the old text stale.
    changed(*document, version);
    return DocumentEvent{DocumentEvent::Kind::changed, uri, {}};
}

DocumentEvent DocumentSync::save(Json& params) {
    Json& textDocument = requiredField(params, "textDocument");
    const std::string uri = requiredString(textDocument, "uri");
    const auto text = params.find("text");
    if (!documents.count(uri) || text == params.end() || !text->is_string()) return DocumentEvent{};  // the buffer was checked already
    OpenDocument& document = replaced(uri);
    document.replaceText(takeString(params, "text"));
    // didSave brings no version, so the one replaced() carried over stays and only the revision
    // moves on.
    changed(document, Json(document.version));
    return DocumentEvent{DocumentEvent::Kind::changed, uri, {}};
}

// Only the map's reference goes; a check still holding the document can finish with it. Closing an
// unknown URI gives an event that logs nothing.
DocumentEvent DocumentSync::close(Json& params) {
    std::string uri = documentUri(params);
    if (documents.erase(uri) == 0) return DocumentEvent{};
    return DocumentEvent{DocumentEvent::Kind::closed, std::move(uri), {}};
}

std::optional<DocumentEvent> DocumentSync::takeSkipped(std::string_view head, std::size_t length) {
    const MessageHead message = readMessageHead(head);
    const std::lock_guard<std::mutex> lock(mutex);
    if (!initialized || shutDown || message.uri.empty()) return std::nullopt;
    if (message.method == "textDocument/didOpen") {
        // replaced() reads the stored document, so one has to be there before loseText() is
        // called. The entry also lets later changes of this URI find it open.
        documents[message.uri] = std::make_shared<OpenDocument>();
        documents[message.uri]->uri = message.uri;
        return loseText(message.uri, message.version, length);
    }
    if (message.method == "textDocument/didChange" && documents.count(message.uri)) return loseText(message.uri, message.version, length);
    return std::nullopt;
}

std::optional<DocumentEvent> DocumentSync::takeUnreadable(std::string_view body) {
    // The head is read from at most 4096 bytes, before the lock is taken.
    const MessageHead message = readMessageHead(body.substr(0, 4096));
    const std::lock_guard<std::mutex> lock(mutex);
    if (!initialized || shutDown || message.method != "textDocument/didChange" || !documents.count(message.uri)) return std::nullopt;
    OpenDocument* document = outOfSync(message.uri);
    if (!document) return std::nullopt;
    // Without a version in the head, the last known one stays.
    changed(*document, message.version.is_null() ? document->version : message.version);
    return DocumentEvent{DocumentEvent::Kind::changed, message.uri, {}};
}

std::optional<DocumentEvent> DocumentSync::loseText(const std::string& uri, const Json& version, std::size_t messageBytes) {
    OpenDocument& document = replaced(uri);
    document.loseText(messageBytes);
    changed(document, version.is_null() ? document.version : version);
    // Reported as opened even for a change: the server then checks at once, without the debounce
    // time.
    return DocumentEvent{DocumentEvent::Kind::opened, uri, {}};
}

// The URI must have a document in the map already. The fresh one takes over URI and version only;
// the caller fills in the text and calls changed() under the same lock.
OpenDocument& DocumentSync::replaced(const std::string& uri) {
    Document& document = documents[uri];
    auto fresh = std::make_shared<OpenDocument>();
    fresh->uri = document->uri;
    fresh->version = document->version;
    document = std::move(fresh);
    return *document;
}

OpenDocument* DocumentSync::outOfSync(const std::string& uri) {
    try {
        OpenDocument& document = replaced(uri);
        document.loseSync();
        return &document;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// One counter serves all documents. If a document has revision 4 and another then gets 5, closing
// and reopening the first gives it 6, so a check of revision 4 cannot pass for current though the
// client may count versions from 1 again.
void DocumentSync::changed(OpenDocument& document, const Json& version) {
    document.version = version;
    document.revision = ++lastRevision;
}

std::shared_ptr<const OpenDocument> DocumentSync::current(const std::string& uri) const {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = documents.find(uri);
    return found == documents.end() ? nullptr : found->second;
}

PositionEncoding DocumentSync::positionEncoding() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return encoding;
}

}  // namespace Varnix::LanguageServer
