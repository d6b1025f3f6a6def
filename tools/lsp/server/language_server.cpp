/*
 * Answers the client's requests and publishes diagnostics, sending everything through one sink.
 * Messages and document events enter by the receive() overloads; requests and notifications are
 * matched to handlers by method name, and errors become replies or log messages. Handlers that
 * need a finished check get it from checkedNow(), while runDueCheck() runs those whose debounce
 * time is over; both keep the result in the store and publish it only if it is of the current
 * text. Requests other than initialize are refused until initialize has succeeded, and after
 * shutdown only exit is acted on.
 */
#include "language_server.h"

#include <exception>
#include <new>

#include "../features/code_actions.h"
#include "../features/completion.h"
#include "../features/diagnostics.h"
#include "../features/document_symbols.h"
#include "../features/fix_all.h"
#include "../features/hover.h"
#include "../features/other_xml.h"
#include "../protocol/params.h"
#include "client_settings.h"
#include "server_capabilities.h"

namespace Varnix::LanguageServer {
namespace {

// The protocol's message types, sent as `type` by log().
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;

}  // namespace

// The store is handed references to *sync and options, so both must be constructed before it, and
// members are constructed in the order the class declares them. The arrivals function captures
// `this`, so the object must stay where it is.
LanguageServer::LanguageServer(const DocumentAnalyzer& documentAnalyzer, MessageSink& output, ServerOptions serverOptions)
    : options(serverOptions),
      sync(std::make_shared<DocumentSync>()),
      maxMessageBytes(std::make_shared<std::atomic<std::size_t>>(options.maxMessageBytes())),
      documents(documentAnalyzer, *sync, options),
      arrivals([this] { return received; }),
      sink(output) {}

// Reads and handles one message on the calling thread. The document sync sees it first; what it
// returns nothing for is the server's.
void LanguageServer::receive(std::string_view body, Clock::time_point now) {
    try {
        IncomingMessage message = readMessage(body);
        // Counted before it is handled, so the first message is number 1.
        ++received;
        if (const std::optional<DocumentEvent> event = sync->take(message)) {
            receive(*event, now);
        } else {
            receive(message, received, now);
        }
    } catch (const std::bad_alloc&) {
        // If the lost message was a didChange, the kept text no longer matches the client's: the
        // sync marks it out of sync and the document is scheduled for a check.
        if (const std::optional<DocumentEvent> event = sync->takeUnreadable(body)) receive(*event, now);
        log(kLogError, "a message of " + std::to_string(body.size()) + " bytes was dropped: not enough memory to read it");
    }
}

// The catch is for memory running out where a handler's own catches do not reach, such as while
// building the error reply.
void LanguageServer::receive(IncomingMessage& message, std::uint64_t arrival, Clock::time_point now) {
    try {
        switch (message.kind) {
        case IncomingMessage::Kind::request:
            // checkedNow() uses this to tell whether a finished check is one the request waited
            // for.
            requestArrival = arrival;
            handleRequest(message);
            break;
        case IncomingMessage::Kind::notification: handleNotification(message, now); break;
        case IncomingMessage::Kind::response: break;  // the server sends no requests
        case IncomingMessage::Kind::invalid: sink.send(errorMessage(message.id, message.errorCode, message.problem)); break;
        }
    } catch (const std::bad_alloc&) {
        log(kLogError, "not enough memory to handle " + (message.method.empty() ? std::string("a message") : message.method));
    }
}

void LanguageServer::receive(const DocumentEvent& event, Clock::time_point now) {
    try {
        switch (event.kind) {
        case DocumentEvent::Kind::opened: documents.opened(event.uri, now); break;
        case DocumentEvent::Kind::changed: documents.changed(event.uri, now); break;
        // A client keeps showing the last diagnostics it was sent, so closing sends an empty list
        // to clear them.
        case DocumentEvent::Kind::closed:
            documents.closed(event.uri);
            publishEmpty(event.uri);
            break;
        case DocumentEvent::Kind::problem:
            // An empty text stands for a notification that was ignored without anything to say.
            if (!event.problem.empty()) log(kLogWarning, event.problem);
            break;
        }
    } catch (const std::bad_alloc&) {
        log(kLogError, "not enough memory to handle a change of " + event.uri);
    }
}

void LanguageServer::receiveStreamError(std::string_view problem) {
    log(kLogError, "a message was lost: " + std::string(problem));
}

// Refusals and failures are replies under the request's id too, since the client waits for one.
// The life cycle is tested before the method, so an unknown method sent before initialize gets
// serverNotInitialized, not methodNotFound.
void LanguageServer::handleRequest(IncomingMessage& message) {
    if (!initializeReceived && message.method != "initialize") {
        sink.send(errorMessage(message.id, ErrorCode::serverNotInitialized, "the server is not initialized yet: send initialize first"));
        return;
    }
    if (shutdownReceived) {
        sink.send(errorMessage(message.id, ErrorCode::invalidRequest, "the server is shutting down: only exit is accepted"));
        return;
    }
    const RequestHandler handler = requestHandler(message.method);
    const TextRequestHandler textHandler = textRequestHandler(message.method);
    if (!handler && !textHandler) {
        sink.send(errorMessage(message.id, ErrorCode::methodNotFound, "the server does not offer " + message.method));
        return;
    }
    try {
        // The handler runs to its end before send() is called, so one that throws has sent no part
        // of a result. Text handlers return JSON already written out, the others a Json value.
        sink.send(textHandler ? resultTextMessage(message.id, (this->*textHandler)(message.params))
                              : resultMessage(message.id, (this->*handler)(message.params)));
    } catch (const RequestError& error) {
        sink.send(errorMessage(message.id, error.code, error.what()));
    } catch (const std::bad_alloc&) {
        // Must stand before std::exception, its base class, which would catch it first.
        sink.send(errorMessage(message.id, ErrorCode::internalError, "not enough memory to answer " + message.method));
    } catch (const std::exception& error) {
        sink.send(errorMessage(message.id, ErrorCode::internalError, message.method + " failed: " + error.what()));
    }
}

void LanguageServer::handleNotification(IncomingMessage& message, Clock::time_point now) {
    // Tested ahead of the life cycle, because exit counts in every state.
    if (message.method == "exit") {
        exit(message.params, now);
        return;
    }
    // Before initialize and after shutdown, notifications other than exit are dropped.
    if (!initializeReceived || shutdownReceived) return;
    const NotificationHandler handler = notificationHandler(message.method);
    if (!handler) return;  // unknown notifications, "$/" ones included, are ignored
    try {
        (this->*handler)(message.params, now);
    } catch (const RequestError& error) {
        log(kLogError, message.method + ": " + error.what());
    } catch (const std::bad_alloc&) {
        log(kLogError, message.method + ": not enough memory");
    } catch (const std::exception& error) {
        log(kLogError, message.method + " failed: " + error.what());
    }
}

LanguageServer::RequestHandler LanguageServer::requestHandler(const std::string& method) {
    if (method == "initialize") return &LanguageServer::initialize;
    if (method == "shutdown") return &LanguageServer::shutdown;
    if (method == "textDocument/hover") return &LanguageServer::hover;
    if (method == "textDocument/codeAction") return &LanguageServer::codeAction;
    if (method == "textDocument/completion") return &LanguageServer::completion;
    return nullptr;
}

// A method belongs in this table or in requestHandler(), not both: handleRequest() would take the
// one here.
LanguageServer::TextRequestHandler LanguageServer::textRequestHandler(const std::string& method) {
    if (method == "textDocument/documentSymbol") return &LanguageServer::documentSymbol;
    return nullptr;
}

LanguageServer::NotificationHandler LanguageServer::notificationHandler(const std::string& method) {
    if (method == "initialized") return &LanguageServer::initialized;
    if (method == "workspace/didChangeConfiguration") return &LanguageServer::didChangeConfiguration;
    return nullptr;  // the document notifications are the document sync's
}

Json LanguageServer::initialize(Json& params) {
    if (initializeReceived) throw RequestError(ErrorCode::invalidRequest, "initialize was already received");
    const auto capabilities = params.is_object() ? params.find("capabilities") : params.end();
    // The conditional yields a Json of its own, a copy or null, and the reference keeps it alive
    // to the end of the method.
    const Json& clientCapabilities = params.is_object() && capabilities != params.end() ? *capabilities : Json();
    encoding = sync->positionEncoding();  // negotiated as the request went by
    snippetCompletion = takesSnippetCompletions(clientCapabilities);
    versionedEdits = takesVersionedEdits(clientCapabilities);
    // No recheck is needed here: the sync drops document notifications that come before
    // initialize, so the store has no document yet.
    if (params.is_object() && params.contains("initializationOptions")) applySettings(params["initializationOptions"]);
    // Set last, so that a failure above leaves the server still waiting for initialize.
    initializeReceived = true;
    return initializeResult(encoding);
}

Json LanguageServer::shutdown(Json&) {
    shutdownReceived = true;
    return nullptr;
}

void LanguageServer::initialized(Json&, Clock::time_point) {}

void LanguageServer::exit(Json&, Clock::time_point) { exited = true; }

// The settings in the notification; the documents are checked again under them.
void LanguageServer::didChangeConfiguration(Json& params, Clock::time_point now) {
    // Without settings the options stay as they are and nothing is checked again.
    if (!params.is_object() || !params.contains("settings")) return;
    applySettings(params["settings"]);
    documents.recheckAll(now);
}

void LanguageServer::applySettings(const Json& settings) {
    for (const std::string& problem : applyClientSettings(settings, options)) log(kLogWarning, problem);
    // The limit lives in a shared atomic, so a thread that reads messages can see the new value
    // without a lock.
    maxMessageBytes->store(options.maxMessageBytes());
}

Json LanguageServer::hover(Json& params) {
    const auto checked = checkedNow(documentUri(params));
    // The offset is counted in the checked text, which may be older than the current one, so
    // offset, values and hover all belong to the same text.
    const std::size_t offset = checked->positions(encoding).offsetOf(requiredPosition(params, "position"));
    return hoverAt(*checked, hostValuesAt(checked, offset), offset, encoding);
}

// Gives the check's own values if it has any, else those the store finds around the offset,
// remembered for the next hover. The reference may point into `hovered`, so it is good only until
// the next call.
const std::vector<Inspection::ValueSpan>& LanguageServer::hostValuesAt(const std::shared_ptr<const CheckedDocument>& checked,
                                                                       std::size_t offset) {
    if (!checked->inspection.values.empty() || checked->otherXml) return checked->inspection.values;
    // The range is half open: if it covers 100 to 180, a hover at 179 reuses the values and one at
    // 180 asks the store again. Holding hoveredCheck keeps that check alive, so a newer one cannot
    // turn up at the same address and be taken for it.
    if (checked == hoveredCheck && hovered.covers.begin <= offset && offset < hovered.covers.end) return hovered.values;
    // Cleared first, so a failure below leaves no values from another place or document.
    hovered = HostValues{};
    hoveredCheck = checked;
    try {
        hovered = documents.hostValuesAt(checked->uri, checked->text(), offset);
    } catch (const std::exception&) {
        // Out of memory, or a document too large to check: the hover falls back to the presets.
    }
    return hovered.values;
}

Json LanguageServer::codeAction(Json& params) {
    const auto checked = checkedNow(documentUri(params));
    const Json& range = requiredField(params, "range");
    const TextPositions positions = checked->positions(encoding);
    const Inspection::TextRange requested{positions.offsetOf(requiredPosition(range, "start")),
                                          positions.offsetOf(requiredPosition(range, "end"))};
    const auto found = params.find("context");
    const Json context = found != params.end() ? *found : Json();
    if (asksForFixAll(context)) {
        // Under broken team settings, which fixes the team wants is not known: none is offered.
        const Inspection::Configuration configuration = documents.configurationOf(checked->uri);
        // Unusable settings give an empty array, to which the actions for the requested range are
        // still added below.
        Json actions = configuration.usable() ? fixAllActions(*checked, encoding, {&configuration, versionedEdits})
                                              : Json::array();
        for (Json& action : codeActionsFor(*checked, requested, context, encoding)) actions.push_back(std::move(action));
        return actions;
    }
    return codeActionsFor(*checked, requested, context, encoding);
}

std::string LanguageServer::documentSymbol(Json& params) {
    // The pointer from checkedNow() lives to the end of this statement, so the check outlasts the
    // building of the text.
    return documentSymbolsText(*checkedNow(documentUri(params)), encoding);
}

// The current text, checked or not: completion is asked for while typing.
Json LanguageServer::completion(Json& params) {
    const std::string& uri = documentUri(params);
    // Holding the pointer keeps this text whole even if the reading thread puts a newer document
    // in its place meanwhile.
    const std::shared_ptr<const OpenDocument> document = sync->current(uri);
    if (!document) throw RequestError(ErrorCode::invalidParams, "the document is not open: " + uri);
    return completionAt(*document, requiredPosition(params, "position"), encoding, snippetCompletion);
}

// Tries the cheapest answer first: a check of the current text, then one that finished while the
// request waited, then a new one. Say request 12 waits during a check that finishes when 15
// messages have come in: it gets that check even if message 14 changed the text. Without this
// step, requests made during steady typing would each start a check of their own. Request 16 came
// too late for it and gets a new check.
std::shared_ptr<const CheckedDocument> LanguageServer::checkedNow(const std::string& uri) {
    if (!documents.isOpen(uri)) throw RequestError(ErrorCode::invalidParams, "the document is not open: " + uri);
    if (auto current = documents.currentCheck(uri)) return current;
    if (auto awaited = documents.checkAwaitedBy(uri, requestArrival)) return awaited;
    CheckedRevision checked = documents.check(uri);
    // arrivals() is read after the check has run, so it counts messages that came in meanwhile.
    // The request gets the check even when it is not published.
    if (documents.keep(uri, checked, arrivals())) publish(*checked.document);
    return checked.document;
}

// Checks one document at most for each call; others that are due wait for the next.
void LanguageServer::runDueCheck(Clock::time_point now, const std::function<void()>& drainInput) {
    const std::optional<std::string> uri = documents.dueAt(now);
    if (!uri) return;
    CheckedRevision checked;
    try {
        checked = documents.check(*uri);
    } catch (const std::exception& error) {
        log(kLogError, "checking " + *uri + " failed: " + error.what());
        return;
    }
    // A check a newer version overtook while it ran is kept for the requests
    // that waited for it, and not published.
    if (documents.keep(*uri, checked, arrivals())) publish(*checked.document);
    // Called once the check is kept, so a request handled from here can be answered with it by
    // checkedNow().
    drainInput();
}

void LanguageServer::publish(const CheckedDocument& document) {
    // For other XML the hint setting and the text decide what is sent, not the findings of a
    // check.
    if (document.otherXml) {
        sink.send(publishDiagnosticsMessage(document.uri, document.version,
                                            idleDiagnosticsText(document.text(), options.idleHint)));
        return;
    }
    // The version is that of the checked text, which lets the client tell which text the
    // diagnostics are for.
    sink.send(publishDiagnosticsMessage(document.uri, document.version,
                                        diagnosticsText(document, encoding, options.checksDocumentation)));
}

// Sent without a version, as the document is no longer open.
void LanguageServer::publishEmpty(const std::string& uri) {
    sink.send(notificationMessage("textDocument/publishDiagnostics", Json{{"uri", uri}, {"diagnostics", Json::array()}}));
}

void LanguageServer::log(int type, const std::string& text) {
    sink.send(notificationMessage("window/logMessage", Json{{"type", type}, {"message", text}}));
}

}  // namespace Varnix::LanguageServer
