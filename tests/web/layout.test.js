// The client's layout: the module paths other documents name stay as files that only re-export,
// and imports run one way (components → rules → data; persistence beside rules).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { importFresh } from "./support/modules.mjs";

const SRC = fileURLToPath(new URL("../../web/src/", import.meta.url));

import { NAMED_PATHS as NAMED_RULE_PATHS } from "./support/namedPaths.mjs";

// The named table paths that also offer a rule beside their table. Like the rule paths they only
// re-export; unlike them they are served from the module tree alone (no bundle entry of their own).
const NAMED_TABLE_PATHS = ["data/bestiary.js", "data/classes.js", "data/specializations.js"];
const NAMED_PATHS = [...NAMED_RULE_PATHS, ...NAMED_TABLE_PATHS];

function sourceFiles(dir = SRC) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) return sourceFiles(full);
    return name.endsWith(".js") ? [path.relative(SRC, full).split(path.sep).join("/")] : [];
  });
}

const read = (file) => readFileSync(path.join(SRC, file), "utf8");

// Comments and `export … from "…";` statements, nothing else.
const RE_EXPORT = /^\s*export\s+(?:\*|\*\s+as\s+\w+|\{[^}]*\})\s+from\s+["'][^"']+["'];?\s*$/;
function withoutComments(text) {
  return text.replace(/\/\*[\s\S]*?\*\//g, "").replace(/^\s*\/\/.*$/gm, "");
}
function statementsOf(text) {
  return withoutComments(text)
    .split(";")
    .map((statement) => statement.trim())
    .filter(Boolean);
}

function importsOf(file, text = read(file)) {
  const found = [];
  for (const match of text.matchAll(/(?:^|\n)\s*(?:import|export)\s[^;]*?from\s+["'](\.[^"']+)["']/g)) {
    found.push(path.posix.normalize(path.posix.join(path.posix.dirname(file), match[1])));
  }
  return found;
}

// Every import loop of a graph (file → imported files), each as its path back to where it began.
export function importLoops(graph) {
  const state = new Map();
  const stack = [];
  const loops = [];
  const visit = (file) => {
    state.set(file, "open");
    stack.push(file);
    for (const target of graph.get(file) ?? []) {
      if (state.get(target) === "open") loops.push([...stack.slice(stack.indexOf(target)), target].join(" → "));
      else if (!state.has(target)) visit(target);
    }
    stack.pop();
    state.set(file, "done");
  };
  for (const file of graph.keys()) if (!state.has(file)) visit(file);
  return loops;
}

describe("client layout", () => {
  test("every named path is a file that only re-exports, and each re-export resolves", async () => {
    const problems = [];
    for (const file of NAMED_PATHS) {
      const statements = statementsOf(read(file));
      if (statements.length === 0) problems.push(`${file}: empty`);
      for (const statement of statements) {
        if (!RE_EXPORT.test(statement + ";")) problems.push(`${file}: not a re-export: ${statement.slice(0, 80)}`);
      }
    }
    assert.deepEqual(problems, []);
    const modules = await importFresh(...NAMED_PATHS.map((file) => `src/${file}`));
    modules.forEach((module, index) => {
      assert.ok(Object.keys(module).length > 0, `${NAMED_PATHS[index]} exports nothing`);
    });
  });

  test("each re-export hands out the very binding of the module it names", async () => {
    const problems = [];
    for (const file of NAMED_PATHS) {
      const statements = [...read(file).matchAll(/export\s+(\*|\{[^}]*\})\s+from\s+["']([^"']+)["']/g)].map((match) => ({
        names: match[1],
        target: path.posix.normalize(path.posix.join(path.posix.dirname(file), match[2])),
      }));
      // One module graph, so a re-exported binding is the same object as the original.
      const [named, ...targets] = await importFresh(`src/${file}`, ...statements.map(({ target }) => `src/${target}`));
      statements.forEach(({ names, target: targetFile }, index) => {
        const target = targets[index];
        const pairs =
          names === "*"
            ? Object.keys(target).filter((name) => name !== "default").map((name) => [name, name])
            : names
                .slice(1, -1)
                .split(",")
                .map((part) => part.trim())
                .filter(Boolean)
                .map((part) => {
                  const [from, as = from] = part.split(/\s+as\s+/);
                  return [from, as];
                });
        for (const [from, as] of pairs) {
          if (named[as] !== target[from]) problems.push(`${file}: ${as} is not ${targetFile}'s ${from}`);
        }
      });
    }
    assert.deepEqual(problems, []);
  });

  test("the re-export check itself rejects code", () => {
    const cases = [
      ['export * from "./a.js";', true],
      ['export { a, b as c } from "./a.js";\nexport { default } from "./a.js";', true],
      ["// why\nexport * from './a.js'", true],
      ['export * from "./a.js";\nexport const x = 1;', false],
      ['import { a } from "./a.js";\nexport { a };', false],
      ['export function f() {}', false],
    ];
    for (const [text, ok] of cases) {
      const statements = statementsOf(text);
      assert.equal(statements.length > 0 && statements.every((s) => RE_EXPORT.test(s + ";")), ok, text);
    }
  });

  test("imports run components → rules → data, persistence beside rules, nothing into components", () => {
    const problems = [];
    const shims = new Set(NAMED_PATHS);
    for (const file of sourceFiles()) {
      if (shims.has(file)) continue;
      const top = file.split("/")[0];
      for (const target of importsOf(file)) {
        const into = target.split("/")[0];
        if (into === "components" && top !== "components" && file !== "App.js") problems.push(`${file} imports ${target}`);
        if (top === "rules" && (into === "persistence" || into === "sound")) problems.push(`${file} imports ${target}`);
        if (into === "utils" || shims.has(target)) problems.push(`${file} imports the re-export ${target}`);
      }
    }
    assert.deepEqual(problems, []);
  });

  test("rules/core is the bottom layer: it imports only itself and the tables", () => {
    const problems = [];
    for (const file of sourceFiles().filter((name) => name.startsWith("rules/core/"))) {
      for (const target of importsOf(file)) {
        if (!target.startsWith("rules/core/") && !target.startsWith("data/")) problems.push(`${file} imports ${target}`);
      }
    }
    assert.deepEqual(problems, []);
  });

  test("the tables under data/ import only tables (the named paths there only re-export)", () => {
    const named = new Set(NAMED_PATHS);
    const problems = [];
    for (const file of sourceFiles()) {
      for (const target of importsOf(file)) {
        if (file.startsWith("data/") && !named.has(file) && !target.startsWith("data/")) problems.push(`${file} imports ${target}`);
      }
    }
    assert.deepEqual(problems, []);
  });

  test("the rules and the tables import each other in no loop", () => {
    const cases = [
      [{ a: ["b"], b: ["c"], c: [] }, []],
      [{ a: ["b"], b: ["a"] }, ["a → b → a"]],
      [{ a: ["b", "c"], b: ["c"], c: ["b"] }, ["b → c → b"]],
    ];
    for (const [edges, loops] of cases) {
      assert.deepEqual(importLoops(new Map(Object.entries(edges))), loops, JSON.stringify(edges));
    }
    // Rules and tables import nothing above them, so every loop through them lies within them.
    const below = sourceFiles().filter((file) => file.startsWith("rules/") || file.startsWith("data/"));
    const graph = new Map(below.map((file) => [file, importsOf(file)]));
    assert.deepEqual(importLoops(graph), []);
  });

  test("the persistence modules import each other in no loop", () => {
    const persistence = sourceFiles().filter((file) => file.startsWith("persistence/"));
    const graph = new Map(persistence.map((file) => [file, importsOf(file).filter((target) => target.startsWith("persistence/"))]));
    assert.deepEqual(importLoops(graph), []);
  });

  test("the PDF writer and jsPDF load only when a sheet is previewed, never with the page", () => {
    const atStart = new Set();
    const walk = (file) => {
      if (atStart.has(file)) return;
      atStart.add(file);
      importsOf(file).forEach(walk);
    };
    walk("main.js");
    assert.ok(atStart.has("components/sheet/CharacterSheetView.js"), "the walk reaches the sheet");
    assert.ok(!atStart.has("components/pdf/PdfPreview.js"));
    assert.ok(!atStart.has("pdf/pdfDocument.js"));
    assert.deepEqual([...atStart].filter((file) => /from\s+["']jspdf["']/.test(read(file))), []);
  });
});

// The one write path: only the store writes the roster, the vault and the undo history.
const STORE = "persistence/store.js";
// The store's own writers, and the modules below it that do the writing it asks for.
const WRITERS = Object.freeze({
  "persistence/storage.js": [
    "saveCharacters", "saveTreasureVault", "saveImportedCharacters", "saveImportedVault", "writeRosterNow", "writeVaultNow", "writeCopyNow",
  ],
  "persistence/history.js": ["saveHistory", "recordChange", "recordRepair", "foldIntoTop", "moveStep"],
  "persistence/localCopy.js": ["writeCopy"],
});
// The one-time move of earlier keys into the folder's copy writes below the store as well.
const BELOW_STORE = new Set([...Object.keys(WRITERS), "persistence/saveFile.js", "persistence/migrateStorage.js", "persistence/copyWrites.js"]);
const OWNED_KEYS =
  /(?:CHARACTERS_KEY|TREASURE_VAULT_KEY|HISTORY_KEY|indexKey|characterKey|vaultEntryKey|stepKey|historyKey|vaelmoor_characters_v1|vaelmoor_treasure_vault_v1|vaelmoor_history_v1|vaelmoor_folder_)/;

function namedImports(text, fromFile, file) {
  const names = [];
  for (const match of text.matchAll(/(?:^|\n)\s*(?:import|export)\s*\{([^}]*)\}\s*from\s+["'](\.[^"']+)["']/g)) {
    const target = path.posix.normalize(path.posix.join(path.posix.dirname(file), match[2]));
    if (target === fromFile) names.push(...match[1].split(",").map((part) => part.trim().split(/\s+as\s+/)[0]).filter(Boolean));
  }
  return names;
}

// Each `commit({ … })` call's argument text.
function commitCalls(text) {
  const calls = [];
  for (const match of text.matchAll(/\bcommit(?:ToStore)?\(\{/g)) {
    let depth = 0;
    let end = match.index + match[0].length - 1;
    for (; end < text.length; end += 1) {
      if (text[end] === "{") depth += 1;
      else if (text[end] === "}" && --depth === 0) break;
    }
    calls.push(text.slice(match.index + match[0].length - 1, end + 1));
  }
  return calls;
}

function writePathProblems(files) {
  const problems = [];
  for (const [file, text] of Object.entries(files)) {
    if (file === STORE || BELOW_STORE.has(file)) continue;
    const code = withoutComments(text);
    for (const [from, names] of Object.entries(WRITERS)) {
      for (const name of namedImports(code, from, file)) if (names.includes(name)) problems.push(`${file} imports the writer ${name}`);
    }
    for (const match of code.matchAll(/\b(?:setItem|removeItem)\(\s*([^,)]+)/g)) {
      if (OWNED_KEYS.test(match[1])) problems.push(`${file} writes ${match[1].trim()} itself`);
    }
    // A change of the vault that names no undo step could not be taken back.
    for (const call of commitCalls(code)) {
      if (/\bvault\b/.test(call) && !/\bchange\s*[:,}]/.test(call) && !/write:\s*false/.test(call)) problems.push(`${file} commits a vault change without its step: ${call.slice(0, 60)}`);
    }
  }
  return problems;
}

describe("the one write path", () => {
  test("no module but the store writes the roster, the vault or the history, and every vault change names its step", () => {
    const files = Object.fromEntries(sourceFiles().map((file) => [file, read(file)]));
    assert.deepEqual(writePathProblems(files), []);
  });

  test("the check catches a second write path and an unrecorded vault change", () => {
    const planted = [
      ["components/x/A.js", 'import { saveTreasureVault } from "../../persistence/storage.js";'],
      ["persistence/x.js", 'import { recordChange as keep } from "./history.js";'],
      ["components/x/B.js", "localStorage.setItem(TREASURE_VAULT_KEY, '[]');"],
      ["persistence/y.js", 'globalThis.localStorage.setItem("vaelmoor_history_v1", text);'],
      ["components/x/D.js", "localStorage.setItem(characterKey(folder, id), text);"],
      ["persistence/z.js", 'import { writeCopy } from "./localCopy.js";'],
      ["components/x/C.js", "commitToStore({ vault: next });"],
      ["App.js", "commit({ roster, vault: [entry, ...storeVault()] });"],
    ];
    for (const [file, text] of planted) assert.equal(writePathProblems({ [file]: text }).length, 1, text);
    assert.deepEqual(writePathProblems({ "App.js": 'commit({ vault: change.treasureVault, write: false }); commit({ vault, change: "x" });' }), []);
  });
});

// The sheet's one runner: every player action on the sheet is applied there, so no other module
// of the sheet saves a record, logs a roll, opens the roller or plays the dice sound itself.
const SHEET = "components/sheet/";
// The runner, and the route it hands rolls to the dice roller by.
const SHEET_RUNNER = new Set(["components/sheet/sheetRunner.js", "components/sheet/rollRoute.js"]);
const SHEET_EFFECTS = /\b(onUpdateCharacter|onAddRoll|onOpenDiceRoller|playDiceSound|commit)\s*(?:\?\.)?\s*\(/g;

function sheetRunnerProblems(files) {
  const problems = [];
  for (const [file, text] of Object.entries(files)) {
    if (!file.startsWith(SHEET) || SHEET_RUNNER.has(file)) continue;
    const code = withoutComments(text);
    for (const match of code.matchAll(SHEET_EFFECTS)) problems.push(`${file} calls ${match[1]} itself`);
    for (const target of importsOf(file, code)) {
      if (target === STORE || target === "sound/diceSound.js") problems.push(`${file} imports ${target}`);
    }
  }
  return problems;
}

describe("the sheet's one runner", () => {
  test("only the runner saves, logs rolls, opens the roller and plays the sound for the sheet", () => {
    const files = Object.fromEntries(sourceFiles().filter((file) => file.startsWith(SHEET)).map((file) => [file, read(file)]));
    assert.ok(Object.keys(files).length > 5, "the walk finds the sheet's modules");
    assert.deepEqual(sheetRunnerProblems(files), []);
  });

  test("the check catches a sheet module that goes around the runner", () => {
    const planted = [
      ["components/sheet/A.js", "const save = (next) => onUpdateCharacter(next);"],
      ["components/sheet/B.js", "sheet.onUpdateCharacter?.(outcome.character);"],
      ["components/sheet/C.js", 'import { commit } from "../../persistence/store.js";\ncommit({ roster });'],
      ["components/sheet/D.js", "onAddRoll?.(entry);"],
      ["components/sheet/E.js", "if (answer.openDiceRoller) onOpenDiceRoller();"],
      ["components/sheet/F.js", 'import { playDiceSound } from "../../sound/diceSound.js";\nplayDiceSound();'],
    ];
    for (const [file, text] of planted) assert.ok(sheetRunnerProblems({ [file]: text }).length > 0, text);
    // Handing the callbacks on, or the runner itself, is no bypass; nor is a module beside the sheet.
    const allowed = [
      ["components/sheet/G.js", "const runner = sheetRunner({ character, onUpdateCharacter, onAddRoll });\n// onUpdateCharacter(next) is the runner's"],
      ["components/sheet/sheetRunner.js", "onUpdateCharacter?.(answer.character);"],
      ["components/equipment/H.js", "onUpdateCharacter(next);"],
    ];
    for (const [file, text] of allowed) assert.deepEqual(sheetRunnerProblems({ [file]: text }), [], text);
  });
});
