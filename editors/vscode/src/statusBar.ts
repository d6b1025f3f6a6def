// The status bar item: whether the collection in the editor was checked (with
// its count of problems) and whether the server stopped, with a click that
// restarts it.
import * as vscode from 'vscode';

export class ServerStatus implements vscode.Disposable {
  private readonly item = vscode.window.createStatusBarItem('varnix.status', vscode.StatusBarAlignment.Left, 10);
  private stopped = false;
  private problems = new Map<string, number>();

  constructor() {
    this.item.name = 'Varnix preset server';
  }

  starting(): void {
    this.stopped = false;
    this.problems.clear();
    this.item.text = '$(sync~spin) Varnix';
    this.item.tooltip = 'The preset server is starting';
    this.item.command = undefined;
    this.item.backgroundColor = undefined;
  }

  running(): void {
    this.stopped = false;
    this.showFor(vscode.window.activeTextEditor?.document);
  }

  checked(uri: vscode.Uri, problemCount: number): void {
    this.problems.set(uri.toString(), problemCount);
    if (vscode.window.activeTextEditor?.document.uri.toString() === uri.toString()) this.showFor(vscode.window.activeTextEditor.document);
  }

  stoppedBy(reason: string): void {
    this.stopped = true;
    this.item.text = '$(error) Varnix stopped';
    this.item.tooltip = `${reason} Click to restart it.`;
    this.item.command = 'varnix.restartServer';
    this.item.backgroundColor = new vscode.ThemeColor('statusBarItem.errorBackground');
    this.item.show();
  }

  // Shows the item for a collection in the editor, hides it for anything else
  // (a stopped server stays shown).
  showFor(document: vscode.TextDocument | undefined, isCollection = true): void {
    if (this.stopped) return;
    if (!document || !isCollection) {
      this.item.hide();
      return;
    }
    const count = this.problems.get(document.uri.toString());
    this.item.command = 'workbench.actions.view.problems';
    this.item.backgroundColor = undefined;
    if (count === undefined) {
      this.item.text = '$(sync~spin) Varnix';
      this.item.tooltip = 'Checking what the host gets';
    } else {
      this.item.text = count === 0 ? '$(check) Varnix' : `$(warning) Varnix: ${count}`;
      this.item.tooltip =
        count === 0 ? 'Checked: the host gets what is written' : `Checked: ${count} problem${count === 1 ? '' : 's'}`;
    }
    this.item.show();
  }

  dispose(): void {
    this.item.dispose();
  }
}
