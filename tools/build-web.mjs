// Stages the served tree into the folder given as argument (default build/web): web/ without the
// stylesheet sources, plus the generated /styles.css (Tailwind CLI) and /vendor/jspdf.js (esbuild).
// The host embeds exactly this folder, and the end-to-end tests run against it.
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, mkdirSync, rmSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, isAbsolute, relative, resolve, sep } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "esbuild";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const webDir = resolve(root, "web");
const stylesDir = resolve(webDir, "styles");
const require = createRequire(import.meta.url);

// jsPDF loads these lazily, only for html() rendering and SVG import, which the app never
// calls. Bundling them would triple the module's size, so each becomes a module whose loading
// fails with a sentence saying why.
const JSPDF_OPTIONAL_DEPENDENCIES = ["html2canvas", "dompurify", "canvg"];

function isInside(child, parent) {
  const rel = relative(parent, child);
  return !isAbsolute(rel) && rel !== ".." && !rel.startsWith(".." + sep);
}

export function outputFolder(argument) {
  const out = resolve(root, argument || "build/web");
  // The folder is wiped first, so it must not hold the sources.
  if (isInside(root, out)) throw new Error(`Refusing to stage into ${out}: it contains the repository.`);
  if (isInside(out, webDir)) throw new Error(`Refusing to stage into ${out}: it lies inside web/.`);
  return out;
}

function copyServedFiles(out) {
  cpSync(webDir, out, {
    recursive: true,
    filter: (source) => !isInside(source, stylesDir),
  });
}

function buildStylesheet(out) {
  const cli = resolve(dirname(require.resolve("@tailwindcss/cli/package.json")), "dist/index.mjs");
  const result = spawnSync(
    process.execPath,
    [cli, "--input", resolve(stylesDir, "main.css"), "--output", resolve(out, "styles.css"), "--minify"],
    { cwd: root, stdio: ["ignore", "inherit", "pipe"], encoding: "utf8" },
  );
  if (result.status !== 0) {
    throw new Error(`Tailwind CSS failed (exit ${result.status}):\n${result.stderr || result.error}`);
  }
}

const stubOptionalDependencies = {
  name: "jspdf-optional-dependencies",
  setup(buildApi) {
    const filter = new RegExp(`^(${JSPDF_OPTIONAL_DEPENDENCIES.join("|")})$`);
    buildApi.onResolve({ filter }, (args) => ({ path: args.path, namespace: "jspdf-unavailable" }));
    buildApi.onLoad({ filter: /.*/, namespace: "jspdf-unavailable" }, (args) => ({
      contents: `throw new Error(${JSON.stringify(`${args.path} is not part of the offline build; this jsPDF feature is unavailable.`)});`,
      loader: "js",
    }));
  },
};

async function buildJsPdf(out) {
  await build({
    stdin: {
      contents: 'export * from "jspdf";\nexport { default } from "jspdf";\n',
      resolveDir: root,
      sourcefile: "jspdf-entry.js",
    },
    outfile: resolve(out, "vendor", "jspdf.js"),
    bundle: true,
    format: "esm",
    platform: "browser",
    target: "es2020",
    minify: true,
    legalComments: "eof",
    logLevel: "warning",
    plugins: [stubOptionalDependencies],
  });
}

// The browser tab shows the same die as the Windows executable's icon.
function buildFavicon(out) {
  execFileSync(process.execPath, [resolve(root, "host", "resources", "make-icon.mjs"), resolve(out, "favicon.ico")], {
    stdio: "inherit",
  });
}

function kilobytes(file) {
  return (statSync(file).size / 1024).toFixed(0) + " KB";
}

async function main() {
  const out = outputFolder(process.argv[2]);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  copyServedFiles(out);
  buildStylesheet(out);
  await buildJsPdf(out);
  buildFavicon(out);
  console.log(
    `Staged web tree in ${relative(process.cwd(), out) || "."}: styles.css ${kilobytes(resolve(out, "styles.css"))}, ` +
      `vendor/jspdf.js ${kilobytes(resolve(out, "vendor", "jspdf.js"))}`,
  );
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((error) => {
    console.error(`build-web: ${error.message}`);
    process.exit(1);
  });
}
