#!/usr/bin/env python3
"""package_vscode_extension.py --source DIR --stage DIR --node-modules DIR --output FILE.vsix
                               --version VERSION --windows-bin DIR --linux-build DIR
                               --docs DIR --license FILE --notices FILE [--zip-script FILE]

Makes the VS Code extension (editors/vscode) into a .vsix: copies its files into
the stage folder with the project's LICENSE, the language server and the
inspector of the Windows build (with the stand-in kestrin.dll) and of a Linux
build (stripped, with libkestrin.so and the system's libpugixml.so.1 they run
with), inspect.md where each server finds it, the schema and the third-party
notices; checks the types, bundles the code with esbuild, packs it with vsce and
rewrites the package with fixed time stamps, so that the same inputs give the
same bytes.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

EXTENSION_FILES = ['package.json', 'package-lock.json', 'tsconfig.json', '.vscodeignore', 'README.md',
                   'CHANGELOG.md', 'images', 'src']
# What the bundle holds of node_modules, named in the notices.
BUNDLED_LICENSE_FILES = ['LICENSE', 'LICENSE.txt', 'LICENSE.md', 'License.txt']


def fail(message):
    sys.exit(f'package_vscode_extension: {message}')


def copy(source, destination, strip=False):
    os.makedirs(os.path.dirname(destination), exist_ok=True)
    shutil.copyfile(source, destination)
    shutil.copymode(source, destination)
    if strip:
        subprocess.run(['strip', '--strip-unneeded', destination], check=True)


def linked_library(program, name):
    """The file the dynamic loader takes for library `name` of `program`."""
    listing = subprocess.run(['ldd', program], check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        found = re.match(rf'\s*{re.escape(name)} => (\S+)', line)
        if found:
            return os.path.realpath(found.group(1))
    fail(f'{program} does not link {name}')


def stage_servers(stage, windows_bin, linux_build, docs):
    server = os.path.join(stage, 'server')
    for name in ['varnix-language-server.exe', 'varnix-inspect.exe', 'kestrin.dll']:
        copy(os.path.join(windows_bin, name), os.path.join(server, 'win32', name))
    # The Windows programs find inspect.md at ../docs, as in the release archive.
    copy(os.path.join(docs, 'inspect.md'), os.path.join(server, 'docs', 'inspect.md'))
    linux = os.path.join(server, 'linux-x64')
    language_server = os.path.join(linux_build, 'bin', 'varnix-language-server')
    for name in ['varnix-language-server', 'varnix-inspect']:
        copy(os.path.join(linux_build, 'bin', name), os.path.join(linux, 'bin', name), strip=True)
    copy(os.path.join(linux_build, 'lib', 'libkestrin.so'), os.path.join(linux, 'lib', 'libkestrin.so'), strip=True)
    copy(linked_library(language_server, 'libpugixml.so.1'), os.path.join(linux, 'lib', 'libpugixml.so.1'), strip=True)
    copy(os.path.join(docs, 'inspect.md'), os.path.join(linux, 'share', 'doc', 'varnix', 'inspect.md'))
    copy(os.path.join(docs, 'preset-collection.xsd'), os.path.join(stage, 'schema', 'preset-collection.xsd'))


def bundled_packages(metafile):
    """The node_modules packages esbuild put into the bundle, as (name, folder)."""
    inputs = json.load(open(metafile))['inputs']
    packages = {}
    for path in inputs:
        found = re.match(r'(.*node_modules/((?:@[^/]+/)?[^/]+))/', path)
        if found:
            packages[found.group(2)] = found.group(1)
    return sorted(packages.items())


def write_notices(stage, windows_notices, linux_library, metafile):
    parts = [open(windows_notices).read().rstrip() + '\n']
    parts.append('\n' + '=' * 80 + '\nThe Linux programs of this extension (server/linux-x64)\n' + '=' * 80 + '\n\n'
                 'They link libstdc++ and libgcc of the system. lib/libpugixml.so.1 is the pugixml library of the '
                 'Debian package they were built with, under this license:\n\n')
    copyright_file = '/usr/share/doc/libpugixml1v5/copyright'
    parts.append(open(copyright_file).read() if os.path.exists(copyright_file)
                 else f'UNDETERMINED: {copyright_file} was not found on the build machine ({linux_library})\n')
    parts.append('\n' + '=' * 80 + '\nThe JavaScript of this extension (dist/extension.js)\n' + '=' * 80 + '\n\n'
                 'It bundles these npm packages:\n')
    for name, folder in bundled_packages(metafile):
        manifest = json.load(open(os.path.join(stage, folder, 'package.json')))
        parts.append(f'\n--- {name} {manifest.get("version", "")} ({manifest.get("license", "license not stated")})\n\n')
        for license_name in BUNDLED_LICENSE_FILES:
            license_file = os.path.join(stage, folder, license_name)
            if os.path.exists(license_file):
                parts.append(open(license_file, encoding='utf-8', errors='replace').read().rstrip() + '\n')
                break
    with open(os.path.join(stage, 'THIRD-PARTY-NOTICES.txt'), 'w') as out:
        out.write(''.join(parts))


def run(stage, *command):
    result = subprocess.run(command, cwd=stage)
    if result.returncode != 0:
        fail(f'{" ".join(command)} failed in {stage}')


def normalised(raw, output):
    """The package rewritten so that the same files give the same bytes: the
    entries sorted by path (vsce's order depends on the file system's;
    [Content_Types].xml comes first, as packages have it), a fixed time stamp,
    and permissions 0644, or 0755 for programs (vsce takes them from the umask)."""
    with zipfile.ZipFile(raw) as source, zipfile.ZipFile(output + '.tmp', 'w') as target:
        for entry in sorted(source.infolist(), key=lambda e: e.filename):
            info = zipfile.ZipInfo(entry.filename, date_time=(1980, 1, 1, 0, 0, 0))
            executable = (entry.external_attr >> 16) & 0o111
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.create_system = 3
            info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, source.read(entry), compresslevel=9)
    os.replace(output + '.tmp', output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[1])
    for option in ['source', 'stage', 'node-modules', 'output', 'version', 'windows-bin', 'linux-build', 'docs',
                   'license', 'notices']:
        parser.add_argument('--' + option, required=True)
    args = parser.parse_args()
    manifest = json.load(open(os.path.join(args.source, 'package.json')))
    if manifest['version'] != args.version:
        fail(f'editors/vscode/package.json has version {manifest["version"]}, the project {args.version}: '
             'give package.json the project\'s version')
    stage = os.path.abspath(args.stage)
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)
    for name in EXTENSION_FILES:
        source = os.path.join(args.source, name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(stage, name))
        else:
            shutil.copy(source, os.path.join(stage, name))
    shutil.copy(args.license, os.path.join(stage, 'LICENSE'))
    os.symlink(os.path.abspath(args.node_modules), os.path.join(stage, 'node_modules'))
    stage_servers(stage, args.windows_bin, args.linux_build, args.docs)
    tools = os.path.join(stage, 'node_modules', '.bin')
    run(stage, os.path.join(tools, 'tsc'), '--noEmit', '-p', '.')
    run(stage, os.path.join(tools, 'esbuild'), 'src/extension.ts', '--bundle', '--outfile=dist/extension.js',
        '--external:vscode', '--format=cjs', '--platform=node', '--target=node18', '--minify',
        '--preserve-symlinks', '--legal-comments=none', '--log-level=warning', '--metafile=../extension-meta.json')
    write_notices(stage, args.notices, 'lib/libpugixml.so.1', os.path.join(stage, '..', 'extension-meta.json'))
    raw = os.path.join(stage, '..', 'vsce-output.vsix')
    run(stage, os.path.join(tools, 'vsce'), 'package', '--no-dependencies', '--allow-missing-repository',
        '--out', raw)
    normalised(raw, args.output)


if __name__ == '__main__':
    main()
