// The source editor: XML highlighting, the findings as underlines with their
// quick fixes, hover with what the host gets, and completion from the
// checker's tables. It knows nothing of the checker: main.js gives it answers.
import { autocompletion } from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { xml } from '@codemirror/lang-xml';
import { HighlightStyle, syntaxHighlighting, bracketMatching } from '@codemirror/language';
import { lintGutter, setDiagnostics, lintKeymap } from '@codemirror/lint';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { EditorState } from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars, hoverTooltip, keymap, lineNumbers,
} from '@codemirror/view';
import { tags } from '@lezer/highlight';

// Colours from the style sheet, so the light and dark themes follow the system.
const highlight = HighlightStyle.define([
  { tag: tags.tagName, color: 'var(--syntax-tag)' },
  { tag: tags.attributeName, color: 'var(--syntax-attribute)' },
  { tag: tags.attributeValue, color: 'var(--syntax-value)' },
  { tag: tags.comment, color: 'var(--syntax-comment)', fontStyle: 'italic' },
  { tag: [tags.processingInstruction, tags.documentMeta], color: 'var(--syntax-meta)' },
  { tag: tags.character, color: 'var(--syntax-entity)' },
]);

const theme = EditorView.theme({
  '&': { color: 'var(--text)', backgroundColor: 'var(--editor-background)', height: '100%' },
  '.cm-content': { caretColor: 'var(--text)' },
  '.cm-gutters': { backgroundColor: 'var(--panel)', color: 'var(--muted)', borderRight: '1px solid var(--border)' },
  '.cm-activeLine': { backgroundColor: 'var(--active-line)' },
  '&.cm-focused .cm-selectionBackground, .cm-selectionBackground': { backgroundColor: 'var(--selection)' },
  '.cm-tooltip': { backgroundColor: 'var(--panel)', color: 'var(--text)', border: '1px solid var(--border)' },
});

function sameDiagnostic(a, b) {
  return a.from === b.from && a.to === b.to && a.severity === b.severity && a.source === b.source && a.message === b.message &&
         a.actions.length === b.actions.length && a.actions.every((action, index) => action.name === b.actions[index].name);
}

export class SourceEditor {
  // `hooks`: onChange(changes), onCursor(position), complete(context) -> completion result,
  // hover(position) -> DOM node or null.
  constructor(parent, hooks) {
    this.hooks = hooks;
    this.quiet = false;
    this.shownDoc = null;
    this.shownDiagnostics = [];
    this.view = new EditorView({ parent, state: this.stateOf('') });
    this.view.contentDOM.setAttribute('aria-label', 'Preset collection source');
  }

  stateOf(text) {
    const hooks = this.hooks;
    return EditorState.create({
      doc: text,
      extensions: [
        lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), history(), drawSelection(), highlightActiveLine(),
        bracketMatching(), highlightSelectionMatches(), xml(), syntaxHighlighting(highlight), theme, lintGutter(),
        autocompletion({ override: [(context) => hooks.complete(context)] }),
        hoverTooltip((view, position) => {
          const dom = hooks.hover(position);
          return dom ? { pos: position, above: true, create: () => ({ dom }) } : null;
        }),
        keymap.of([indentWithTab, ...defaultKeymap, ...historyKeymap, ...searchKeymap, ...lintKeymap]),
        EditorView.updateListener.of((update) => {
          if (update.docChanged && !this.quiet) hooks.onChange(update.changes);
          if (update.selectionSet || update.docChanged) hooks.onCursor(update.state.selection.main.head);
        }),
      ],
    });
  }

  // A new document: no undo history across documents.
  load(text) {
    this.quiet = true;
    this.view.setState(this.stateOf(text));
    this.quiet = false;
  }

  text() { return this.view.state.doc.toString(); }

  // diagnostics: [{from, to, severity, message, source, actions}]. The same
  // ones again for the same text (the whole check after a keystroke's, as a
  // rule) change nothing, so an open tooltip of a finding stays open.
  showFindings(diagnostics) {
    const doc = this.view.state.doc;
    const shown = this.shownDiagnostics;
    if (doc === this.shownDoc && diagnostics.length === shown.length && diagnostics.every((d, index) => sameDiagnostic(d, shown[index]))) {
      return;
    }
    this.view.dispatch(setDiagnostics(this.view.state, diagnostics));
    this.shownDoc = doc;
    this.shownDiagnostics = diagnostics;
  }

  select(from, to) {
    this.view.dispatch({ selection: { anchor: from, head: to }, scrollIntoView: true });
    this.view.focus();
  }

  replace(from, to, insert) {
    this.view.dispatch({ changes: { from, to, insert } });
  }
}
