// "Show what the host gets": the preset under the cursor as the host reads it,
// from the inspector beside the server, in a read-only view beside the editor
// that follows the collection's changes.
import * as vscode from 'vscode';
import { execFile } from 'child_process';
import { presetReport } from './hostReport';

export const hostViewScheme = 'varnix-host';

export class HostView implements vscode.TextDocumentContentProvider, vscode.Disposable {
  private readonly changed = new vscode.EventEmitter<vscode.Uri>();
  readonly onDidChange = this.changed.event;
  private readonly subscriptions: vscode.Disposable[];
  private refresh: NodeJS.Timeout | undefined;

  constructor(private readonly inspector: () => string | undefined) {
    this.subscriptions = [
      vscode.workspace.registerTextDocumentContentProvider(hostViewScheme, this),
      vscode.workspace.onDidChangeTextDocument((event) => this.sourceChanged(event.document)),
    ];
  }

  async show(editor: vscode.TextEditor): Promise<void> {
    const line = editor.selection.active.line + 1;
    const uri = vscode.Uri.from({
      scheme: hostViewScheme,
      path: `/${baseName(editor.document.uri)} (what the host gets)`,
      query: JSON.stringify({ source: editor.document.uri.toString(), line }),
    });
    const view = await vscode.workspace.openTextDocument(uri);
    this.changed.fire(uri);
    await vscode.window.showTextDocument(view, { viewColumn: vscode.ViewColumn.Beside, preserveFocus: true, preview: true });
  }

  async provideTextDocumentContent(uri: vscode.Uri): Promise<string> {
    const { source, line } = JSON.parse(uri.query) as { source: string; line: number };
    const document = vscode.workspace.textDocuments.find((d) => d.uri.toString() === source);
    if (!document) return 'The collection is no longer open.\n';
    const program = this.inspector();
    if (!program) return 'No varnix-inspect beside the preset server: this view needs it.\n';
    try {
      const output = await inspect(program, document.getText());
      return presetReport(output.replace(/^file: -$/m, `file: ${baseName(document.uri)}`), line);
    } catch (error) {
      return `varnix-inspect could not be run (${program}): ${(error as Error).message}\n`;
    }
  }

  private sourceChanged(document: vscode.TextDocument): void {
    const views = vscode.workspace.textDocuments.filter(
      (d) => d.uri.scheme === hostViewScheme && JSON.parse(d.uri.query).source === document.uri.toString(),
    );
    if (views.length === 0) return;
    clearTimeout(this.refresh);
    this.refresh = setTimeout(() => views.forEach((v) => this.changed.fire(v.uri)), 300);
  }

  dispose(): void {
    clearTimeout(this.refresh);
    this.subscriptions.forEach((s) => s.dispose());
    this.changed.dispose();
  }
}

function baseName(uri: vscode.Uri): string {
  return uri.path.split('/').pop() || 'collection';
}

// The inspector's text output for a document's text, given on its input. It
// exits with 1 when it has findings, which is no failure here.
function inspect(program: string, text: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = execFile(program, ['-'], { maxBuffer: 256 * 1024 * 1024, windowsHide: true }, (error, stdout, stderr) => {
      if (error && typeof error.code !== 'number') reject(error);
      else if (!stdout && stderr) reject(new Error(stderr.trim()));
      else resolve(stdout);
    });
    child.stdin?.end(text, 'utf8');
  });
}
