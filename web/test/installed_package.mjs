// The package as npm install puts it into a project: the files that its
// package.json packs, in project/node_modules/vellum-picture.
import { copyFileSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

export function installPackage(packageFolder, project) {
  const installed = path.join(project, 'node_modules', 'vellum-picture');
  mkdirSync(installed, { recursive: true });
  const { files } = JSON.parse(readFileSync(path.join(packageFolder, 'package.json'), 'utf8'));
  for (const file of [...files, 'package.json']) copyFileSync(path.join(packageFolder, file), path.join(installed, file));
  return installed;
}
