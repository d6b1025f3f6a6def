// The extension: starts varnix-language-server for the preset collections that
// are open or in the workspace, and only for them, passes it the settings,
// and offers the commands, the output channel and the status bar item.
import * as vscode from 'vscode';
import * as fs from 'fs';
import { LanguageClient, LanguageClientOptions, ServerOptions, State } from 'vscode-languageclient/node';
import { KnownCollections } from './knownCollections';
import { chooseServer, inspectorBeside } from './serverProgram';
import { changesServerProgram, readServerSettings, section } from './serverSettings';
import { ServerStatus } from './statusBar';
import { fixAll } from './fixAll';
import { HostView } from './hostView';

const collectionActiveContext = 'varnix.collectionActive';

class PresetServer implements vscode.Disposable {
  private client: LanguageClient | undefined;
  private program: string | undefined;
  private readonly known = new KnownCollections();
  private readonly output = vscode.window.createOutputChannel('Varnix');
  private readonly status = new ServerStatus();
  // One start or stop at a time, in the order asked.
  private queue: Promise<void> = Promise.resolve();

  constructor(private readonly context: vscode.ExtensionContext) {}

  async activate(): Promise<void> {
    vscode.workspace.textDocuments.forEach((d) => this.known.addIfCollection(d));
    await this.known.addWorkspaceFiles();
    this.context.subscriptions.push(
      this,
      vscode.workspace.onDidOpenTextDocument((d) => this.documentSeen(d)),
      vscode.workspace.onDidChangeTextDocument((e) => this.documentSeen(e.document)),
      vscode.window.onDidChangeActiveTextEditor((e) => this.editorShown(e)),
      vscode.workspace.onDidChangeConfiguration((e) => {
        if (changesServerProgram(e)) this.restart();
      }),
    );
    this.editorShown(vscode.window.activeTextEditor);
    if (this.known.count > 0) await this.restart();
  }

  get running(): LanguageClient | undefined {
    return this.client?.state === State.Running ? this.client : undefined;
  }

  inspector(): string | undefined {
    if (!this.program) return undefined;
    const beside = inspectorBeside(this.program);
    return fs.existsSync(beside) ? beside : undefined;
  }

  isCollection(document: vscode.TextDocument | undefined): boolean {
    return document !== undefined && this.known.has(document.uri);
  }

  // A newly seen collection needs a server whose selector names it.
  private documentSeen(document: vscode.TextDocument): void {
    if (!this.known.addIfCollection(document)) return;
    this.editorShown(vscode.window.activeTextEditor);
    this.restart();
  }

  private editorShown(editor: vscode.TextEditor | undefined): void {
    const isCollection = this.isCollection(editor?.document);
    vscode.commands.executeCommand('setContext', collectionActiveContext, isCollection);
    this.status.showFor(editor?.document, isCollection);
  }

  restart(): Promise<void> {
    this.queue = this.queue.then(() => this.stop()).then(() => this.start());
    return this.queue;
  }

  private async start(): Promise<void> {
    const folder = vscode.workspace.workspaceFolders?.[0]?.uri.fsPath;
    const setting = vscode.workspace.getConfiguration(section).get<string>('server.path', '');
    const choice = chooseServer(setting, folder, this.context.extensionPath);
    this.program = choice.program;
    if (!choice.program || !fs.existsSync(choice.program)) {
      const problem = choice.problem ?? `The preset server ${choice.program} does not exist: check the setting varnix.server.path.`;
      this.output.appendLine(problem);
      this.status.stoppedBy(problem);
      vscode.window.showErrorMessage(problem);
      return;
    }
    ensureExecutable(choice.program);
    this.output.appendLine(`Starting ${choice.program} for ${this.known.count} preset collection(s)`);
    const server: ServerOptions = { command: choice.program, args: [] };
    const options: LanguageClientOptions = {
      documentSelector: this.known.selector(),
      initializationOptions: { [section]: readServerSettings() },
      synchronize: { configurationSection: section },
      outputChannel: this.output,
      middleware: {
        handleDiagnostics: (uri, diagnostics, next) => {
          this.status.checked(uri, diagnostics.length);
          next(uri, diagnostics);
        },
      },
    };
    const client = new LanguageClient('varnix', 'Varnix', server, options);
    client.onDidChangeState((change) => {
      if (change.newState === State.Stopped && this.client === client) {
        this.status.stoppedBy('The preset server stopped.');
      }
    });
    this.client = client;
    this.status.starting();
    try {
      await client.start();
      this.status.running();
      this.editorShown(vscode.window.activeTextEditor);
    } catch (error) {
      this.output.appendLine(`The preset server did not start: ${(error as Error).message}`);
      this.status.stoppedBy('The preset server did not start.');
    }
  }

  private async stop(): Promise<void> {
    const client = this.client;
    this.client = undefined;
    if (client?.isRunning()) {
      try {
        await client.stop();
      } catch (error) {
        this.output.appendLine(`The preset server did not stop cleanly: ${(error as Error).message}`);
      }
    }
  }

  dispose(): void {
    this.queue = this.queue.then(() => this.stop());
    this.status.dispose();
    this.output.dispose();
  }

  stopForDeactivate(): Promise<void> {
    return this.stop();
  }
}

// A package unpacked without file modes leaves the bundled Linux programs
// without their execute bit.
function ensureExecutable(program: string): void {
  if (process.platform === 'win32') return;
  try {
    fs.accessSync(program, fs.constants.X_OK);
  } catch {
    try {
      fs.chmodSync(program, 0o755);
      const inspector = inspectorBeside(program);
      if (fs.existsSync(inspector)) fs.chmodSync(inspector, 0o755);
    } catch {
      // not ours to change: starting it says why
    }
  }
}

let presetServer: PresetServer | undefined;

export async function activate(context: vscode.ExtensionContext): Promise<void> {
  const server = new PresetServer(context);
  presetServer = server;
  const hostView = new HostView(() => server.inspector());
  context.subscriptions.push(
    hostView,
    vscode.commands.registerCommand('varnix.restartServer', () => server.restart()),
    vscode.commands.registerCommand('varnix.fixAll', async () => {
      const editor = vscode.window.activeTextEditor;
      const client = server.running;
      if (!editor || !server.isCollection(editor.document) || !client) {
        vscode.window.showInformationMessage('Fix all works on a preset collection while the preset server runs.');
        return;
      }
      const changes = await fixAll(client, editor.document);
      vscode.window.setStatusBarMessage(
        changes === 0 ? 'Varnix: nothing to fix with certainty' : `Varnix: ${changes} change${changes === 1 ? '' : 's'} made`,
        5000,
      );
    }),
    vscode.commands.registerCommand('varnix.showHostView', async () => {
      const editor = vscode.window.activeTextEditor;
      if (!editor || !server.isCollection(editor.document)) {
        vscode.window.showInformationMessage('Open a preset collection to see what the host gets from it.');
        return;
      }
      await hostView.show(editor);
    }),
  );
  await server.activate();
}

export function deactivate(): Promise<void> | undefined {
  return presetServer?.stopForDeactivate();
}
