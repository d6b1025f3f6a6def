// Which varnix-language-server to run: the one the setting names, or the one
// the extension brings for this platform. The Windows build is a 32-bit
// program, which runs on 32- and 64-bit Windows alike.
import * as path from 'path';

export interface ServerChoice {
  program?: string;
  // Why there is none, in the user's words.
  problem?: string;
}

// Folder of each bundled build inside the extension, by platform and processor.
export function bundledServer(extensionFolder: string, platform: string, arch: string): string | undefined {
  if (platform === 'win32' && (arch === 'ia32' || arch === 'x64' || arch === 'arm64')) {
    return path.join(extensionFolder, 'server', 'win32', 'varnix-language-server.exe');
  }
  if (platform === 'linux' && arch === 'x64') {
    return path.join(extensionFolder, 'server', 'linux-x64', 'bin', 'varnix-language-server');
  }
  return undefined;
}

// The inspector beside the server, for the host view.
export function inspectorBeside(server: string): string {
  const windows = server.toLowerCase().endsWith('.exe');
  return path.join(path.dirname(server), windows ? 'varnix-inspect.exe' : 'varnix-inspect');
}

export function chooseServer(
  setting: string,
  workspaceFolder: string | undefined,
  extensionFolder: string,
  platform: string = process.platform,
  arch: string = process.arch,
): ServerChoice {
  const named = setting.trim();
  if (named) {
    if (path.isAbsolute(named)) return { program: named };
    if (workspaceFolder) return { program: path.resolve(workspaceFolder, named) };
    return { problem: `The setting varnix.server.path, "${named}", is relative, but no folder is open: give the whole path.` };
  }
  const program = bundledServer(extensionFolder, platform, arch);
  if (program) return { program };
  return {
    problem:
      `This extension brings no preset server for ${platform}-${arch}. Build varnix-language-server ` +
      'and name it in the setting varnix.server.path.',
  };
}
