import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../support/dom.mjs";
import { importFresh, settle } from "../support/modules.mjs";
import { createRecordedFetch } from "../helpers/recordedFetch.js";
import { classLevels, makeCharacter } from "../fixtures/characters.js";
import { TEST_FOLDER, readCopy, seedCopy, withoutRevisions } from "../helpers/localLayout.js";


function stored(id, name, extra = {}) {
  return makeCharacter({
    id,
    name,
    race: "Elf",
    totalLevel: 2,
    classLevels: classLevels({ Rogue: 2 }),
    attributes: { STR: 2, DEX: 4, CON: 2, INT: 3, WIS: 2, CHA: 2 },
    maxHp: undefined,
    focus: 1,
    ...extra,
  });
}

// The whole application mounted in a fresh document, with the host answered by `responder`.
async function setup(t, { characters, activeId, vault, dialogs = {}, responder } = {}) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  const fetch = createRecordedFetch(responder);
  const savedFetch = globalThis.fetch;
  globalThis.fetch = fetch;
  t.after(async () => {
    globalThis.fetch = savedFetch;
    restore();
    await dom.close();
  });
  dom.window.__VAELMOOR_APP_SAVE__ = { folderId: TEST_FOLDER };
  if (characters) {
    for (const [key, value] of Object.entries(seedCopy({ characters, activeId: activeId ?? null, vault: vault ?? [] }))) dom.window.localStorage.setItem(key, value);
  }
  const asked = scriptDialogs(dom.window, dialogs);
  const vaultEvents = [];
  dom.window.addEventListener("vaelmoor-vault-changed", (event) => vaultEvents.push(event.type));
  const [react, { default: App }, storage, lazy] = await importFresh("react", "src/App.js", "src/persistence/storage.js", "src/components/shared/lazyScreen.js");
  await lazy.loadAllScreens();
  react.__mount(dom.root, react.createElement(App));
  await settle();

  const root = dom.root;
  // Buttons by their words; an icon glyph may stand before them.
  const button = (text) => [...root.querySelectorAll("button")].find((b) => b.textContent.trim().endsWith(text));
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await settle();
  };
  // What is stored once the roster saves waiting for the next frame have been written.
  const storedCopy = () => {
    storage.flushPendingSaves();
    return readCopy(globalThis.localStorage, TEST_FOLDER);
  };
  const storedRoster = () => withoutRevisions(storedCopy().characters);
  const lastAppSave = async () => {
    await storage.whenSaveFileSettled();
    return fetch.to("/__app_save").at(-1)?.body;
  };
  // Chooses a file for one of the header's import inputs.
  const chooseFile = async (inputId, text, { unreadable = false } = {}) => {
    const input = root.querySelector(`#${inputId}`);
    assert.ok(input, `the file input ${inputId} exists`);
    const file = { name: "picked.json", text: async () => (unreadable ? Promise.reject(new Error("gone")) : text) };
    Object.defineProperty(input, "files", { value: [file], configurable: true });
    // As in a browser: input, then change.
    input.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    input.dispatchEvent(new dom.window.Event("change", { bubbles: true }));
    for (let i = 0; i < 5; i += 1) await settle();
  };
  const alerts = () => asked.filter(([kind]) => kind === "alert").map(([, message]) => message);
  return { dom, root, fetch, asked, alerts, button, click, storedCopy, storedRoster, lastAppSave, chooseFile, vaultEvents };
}

const openMenu = (app) => app.click(app.root.querySelector("button[aria-haspopup=menu]"));

describe("start-up and storage", () => {
  test("a fresh start shows the default character and writes roster and active id to the file", async (t) => {
    const app = await setup(t);
    assert.match(app.root.querySelector("header").textContent, /Valerius the Bold/);
    const save = await app.lastAppSave();
    assert.equal(save.characters[0].name, "Valerius the Bold");
    assert.equal(save.activeCharacterId, save.characters[0].id);
  });

  test("the stored active character is selected when the roster has it", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria"), stored("c2", "Bram")], activeId: "c2" });
    assert.match(app.root.querySelector("button[aria-haspopup=menu]").textContent, /Bram.*Lv\. 2/);
  });

  test("loaded characters get derived stats: currentHp above maxHp is lowered", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria", { currentHp: 99 })] });
    const [aria] = app.storedRoster();
    assert.equal(aria.currentHp, aria.maxHp);
    assert.ok(aria.maxHp < 99);
  });
});

describe("the update pipeline at the root", () => {
  test("a character holding an elixir it made takes that elixir out of the vault, saved and announced once", async (t) => {
    const elixir = { id: "inv_1", name: "Elixir of vigour", quantity: 1, category: "Consumable", elixirCreatorId: "c1" };
    const vault = [{ id: "v1", name: "Elixir of vigour", elixirCreatorId: "c1" }, { id: "v2", name: "Gem" }];
    const app = await setup(t, { characters: [stored("c1", "Aria", { inventory: [elixir] })], vault });
    const before = app.storedRoster()[0].currentHp;

    await app.click(app.root.querySelector('button[title="Lose 1 HP"]'));

    assert.deepEqual(app.storedCopy().vault.map((entry) => entry.id), ["v2"]);
    assert.deepEqual((await app.lastAppSave()).treasureVault.map((entry) => entry.id), ["v2"]);
    // The later change removes nothing more, so it neither saves the vault again nor announces it.
    assert.equal(app.vaultEvents.length, 1);
    assert.equal(app.storedRoster()[0].currentHp, before - 1);
    assert.equal((await app.lastAppSave()).characters[0].currentHp, before - 1);
    assert.deepEqual(app.storedRoster()[0].inventory.map((item) => item.id), ["inv_1"]);
  });
});

describe("roster menu", () => {
  test("rows show race and level; a click selects and closes the menu", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria"), stored("c2", "Bram", { race: "Dwarf", totalLevel: 3 })] });
    await openMenu(app);
    assert.match(app.root.textContent, /Your Characters:/);
    assert.match(app.root.textContent, /Dwarf · Level 3/);
    await app.click([...app.root.querySelectorAll("li button")].find((b) => b.textContent.startsWith("Bram")));
    assert.doesNotMatch(app.root.textContent, /Your Characters:/);
    assert.equal(app.storedCopy().activeId, "c2");
  });

  const deletions = [
    {
      name: "with others left, the plain question; consent deletes",
      characters: [stored("c1", "Aria"), stored("c2", "Bram")],
      answer: true,
      question: "Are you sure you want to delete Aria?",
      left: ["Bram"],
    },
    {
      name: "the last character names the fresh random one",
      characters: [stored("c1", "Aria")],
      answer: true,
      question: "Are you sure you want to delete Aria? Since this is your last character, a fresh random character will be generated.",
      left: null,
    },
    {
      name: "refusing keeps everyone",
      characters: [stored("c1", "Aria"), stored("c2", "Bram")],
      answer: false,
      question: "Are you sure you want to delete Aria?",
      left: ["Aria", "Bram"],
    },
  ];
  for (const { name, characters, answer, question, left } of deletions) {
    test(`row delete: ${name}`, async (t) => {
      const app = await setup(t, { characters, dialogs: { confirm: [answer] } });
      await openMenu(app);
      await app.click(app.root.querySelector('button[title="Delete character"]'));
      assert.deepEqual(app.asked.filter(([kind]) => kind === "confirm"), [["confirm", question]]);
      // A delete closes the menu; refusing the question leaves it open for another choice.
      assert.equal(Boolean(app.root.querySelector("[data-dialog=roster-menu]")), answer === false);
      const names = app.storedRoster().map((c) => c.name);
      if (left) assert.deepEqual(names, left);
      else {
        assert.equal(names.length, 1);
        assert.notEqual(names[0], "Aria");
        assert.equal(app.storedCopy().activeId, app.storedRoster()[0].id);
      }
    });
  }

  const inline = [
    ["several characters", [stored("c1", "Aria"), stored("c2", "Bram")], "Are you sure?"],
    ["the last character", [stored("c1", "Aria")], "A fresh random character will be created."],
  ];
  for (const [name, characters, warning] of inline) {
    test(`delete current character asks inline (${name}); No keeps, Yes deletes`, async (t) => {
      const app = await setup(t, { characters });
      await openMenu(app);
      await app.click(app.button("Delete current character"));
      assert.match(app.root.textContent, new RegExp(`Delete "Aria"\\?${warning.replace("?", "\\?")}`));
      await app.click(app.button("No, cancel"));
      assert.doesNotMatch(app.root.textContent, /Your Characters:/);
      assert.ok(app.storedRoster().some((c) => c.name === "Aria"));
      await openMenu(app);
      assert.equal(app.button("Yes, delete"), undefined, "the question starts closed again");
      await app.click(app.button("Delete current character"));
      await app.click(app.button("Yes, delete"));
      assert.ok(!app.storedRoster().some((c) => c.name === "Aria"));
      assert.equal(app.storedRoster().length, characters.length === 1 ? 1 : characters.length - 1);
    });
  }

  test("closing the menu by its button also closes the delete question", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    await openMenu(app);
    await app.click(app.button("Delete current character"));
    await openMenu(app);
    await openMenu(app);
    assert.equal(app.button("Yes, delete"), undefined);
    assert.ok(app.button("Delete current character"));
  });

  test("Generate Random Character puts a new character in front and selects it", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    await openMenu(app);
    await app.click(app.button("Generate Random Character (Lv 1)"));
    const roster = app.storedRoster();
    assert.equal(roster.length, 2);
    assert.equal(roster[1].name, "Aria");
    assert.equal(app.storedCopy().activeId, roster[0].id);
  });
});

describe("header file actions", () => {
  const hostReply = (reply) => (call) => (call.url === "/__export" ? reply : { status: 200, body: { ok: true } });

  const exports = [
    ["Export Character", "character", { status: 200, body: { ok: true, fileName: "Aria.json" } }, "Character exported to saves/Aria.json"],
    ["Export Vault", "vault", { status: 200, body: { ok: true, fileName: "Vault.json" } }, "Vault exported to saves/Vault.json"],
    ["Export All", "all", { status: 200, body: { ok: true, fileName: "Vaelmoor_complete_save.json" } }, "Full backup exported to saves/Vaelmoor_complete_save.json"],
    ["Export Character", "character", { status: 400, body: { error: "Invalid character level." } }, "Export failed: Invalid character level."],
    ["Export Vault", "vault", { status: 500, body: "<html>" }, "Export failed: Could not read the file-save response."],
  ];
  for (const [label, kind, reply, message] of exports) {
    test(`${label} → "${message}"`, async (t) => {
      const app = await setup(t, { characters: [stored("c1", "Aria")], responder: hostReply(reply) });
      await app.click(app.button(label));
      await settle();
      const request = app.fetch.to("/__export").at(-1).body;
      assert.equal(request.kind, kind);
      if (kind === "character") {
        assert.equal(request.characterName, "Aria");
        assert.equal(JSON.parse(request.content).id, "c1");
      }
      assert.deepEqual(app.alerts(), [message]);
    });
  }

  test("Import Character adds in front, selects it and reports success", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    await app.chooseFile("vaelmoor-import-character", JSON.stringify(stored("old", "Corin")));
    assert.deepEqual(app.alerts(), ["Character imported successfully!"]);
    const roster = app.storedRoster();
    assert.deepEqual(roster.map((c) => c.name), ["Corin", "Aria"]);
    assert.notEqual(roster[0].id, "old");
    assert.match(app.root.querySelector("button[aria-haspopup=menu]").textContent, /Corin/);
  });

  const failedImports = [
    ["Import Character", "vaelmoor-import-character", JSON.stringify({ name: "No attributes" }), "Error: Invalid Vaelmoor JSON file format."],
    ["Import Character", "vaelmoor-import-character", JSON.stringify({ ...stored("x", "Edda"), attributes: "STR 5" }),
      'Import failed: Cannot import "Edda": attributes must hold the six scores STR, DEX, CON, INT, WIS, CHA as numbers, not "STR 5".'],
    ["Import Vault", "vaelmoor-import-vault", JSON.stringify({ treasure: [] }), "Import failed: Invalid Vault JSON file."],
    ["Import All", "vaelmoor-import-all", JSON.stringify({ characters: [] }), "Import failed: Invalid full backup. Expected characters and treasureVault arrays."],
  ];
  for (const [label, inputId, text, message] of failedImports) {
    test(`${label} of a wrong file says "${message}" and changes nothing`, async (t) => {
      const app = await setup(t, { characters: [stored("c1", "Aria")] });
      const before = app.storedRoster();
      await app.chooseFile(inputId, text);
      assert.deepEqual(app.alerts(), [message]);
      assert.deepEqual(app.storedRoster(), before);
    });
  }

  // A browser storage at its quota: only imports that were really stored are reported as added.
  const refusedImports = [
    ["Import Character", "vaelmoor-import-character", [stored("n1", "Nell")], "character",
      ["Import failed: this browser's storage refused the imported character (it may be full). Nothing was added."], ["Aria"]],
    ["Import All", "vaelmoor-import-all", { characters: [stored("n1", "Nell")], treasureVault: [{ name: "Crown" }] }, "character",
      ["Import failed: The backup's characters could not be stored: this browser's storage refused them (it may be full). Nothing was added."], ["Aria"]],
    ["Import All", "vaelmoor-import-all", { characters: [stored("n1", "Nell")], treasureVault: [{ name: "Crown" }] }, "vault entry",
      ["1 character(s) added; the backup's 1 Vault item(s) could not be stored: this browser's storage refused them (it may be full)."], ["Aria", "Nell"]],
  ];
  // The keys of a folder's new characters or vault entries.
  const refused = { character: /^vaelmoor_folder_.+_c_/, "vault entry": /^vaelmoor_folder_.+_v_/ };
  for (const [label, inputId, content, refusedKind, messages, roster] of refusedImports) {
    test(`${label} into a full storage that refuses every new ${refusedKind} key reports only what was stored`, async (t) => {
      t.mock.method(console, "error", () => {});
      const app = await setup(t, { characters: [stored("c1", "Aria")] });
      app.storedRoster();
      const real = globalThis.localStorage;
      globalThis.localStorage = {
        getItem: (key) => real.getItem(key),
        setItem: (key, value) => {
          if (refused[refusedKind].test(key) && real.getItem(key) === null) throw new Error("QuotaExceededError");
          real.setItem(key, value);
        },
        removeItem: (key) => real.removeItem(key),
        key: (index) => real.key(index),
        get length() {
          return real.length;
        },
      };
      await app.chooseFile(inputId, JSON.stringify(content));
      assert.deepEqual(app.alerts(), messages);
      assert.deepEqual(app.storedRoster().map((c) => c.name).sort(), roster);
    });
  }

  test("an unreadable file is reported and the input is cleared for the next choice", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    await app.chooseFile("vaelmoor-import-vault", "", { unreadable: true });
    assert.deepEqual(app.alerts(), ["Import failed: Could not read the selected file."]);
    assert.equal(app.root.querySelector("#vaelmoor-import-vault").value, "");
  });

  test("Import Vault and Import All report their counts; Import All reloads the roster", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    await app.chooseFile("vaelmoor-import-vault", JSON.stringify([{ name: "Gem" }, { name: "Idol" }]));
    const backup = { characters: [stored("b1", "Dara")], treasureVault: [{ name: "Crown" }] };
    await app.chooseFile("vaelmoor-import-all", JSON.stringify(backup));
    assert.deepEqual(app.alerts(), [
      "2 Vault item(s) added without replacing existing treasures.",
      "1 character(s) and 1 Vault item(s) added without replacing existing data.",
    ]);
    assert.deepEqual(app.storedRoster().map((c) => c.name), ["Aria", "Dara"]);
    assert.equal((await app.lastAppSave()).treasureVault.length, 3);
  });
});

describe("tools and the dice button", () => {
  test("the floating button opens the dice roller", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    const floating = app.root.querySelector('button[title="Open Dice Roller"]');
    assert.match(floating.textContent, /Dice Roller/);
    assert.equal(app.button("Roll 1d6"), undefined);
    await app.click(floating);
    assert.match(app.root.textContent, /Defense Roll \(TN/);
  });

  test("Escape closes the roster menu, the dice roller and the condition tracker", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    const escape = async () => {
      app.dom.window.document.dispatchEvent(new app.dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
      await settle();
    };
    const menuOpen = () => app.root.querySelector("button[aria-haspopup=menu]").getAttribute("aria-expanded") === "true";
    await openMenu(app);
    assert.ok(menuOpen());
    await escape();
    assert.ok(!menuOpen(), "the roster menu closed");

    await app.click(app.root.querySelector('button[title="Open Dice Roller"]'));
    assert.match(app.root.textContent, /Defense Roll \(TN/);
    await escape();
    assert.doesNotMatch(app.root.textContent, /Defense Roll \(TN/, "the dice roller closed");

    await app.click(app.button("Conditions"));
    assert.match(app.root.textContent, /All conditions/i);
    await escape();
    assert.doesNotMatch(app.root.textContent, /All conditions/i, "the condition tracker closed");
  });

  test("the header offers every view and tool", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    const header = app.root.querySelector("header").textContent;
    for (const present of ["Character Sheet", "Bestiary & Followers", "Treasure Vault", "Conditions", "Shop & Gear", "Dice Roller", "Save PDF"]) {
      assert.ok(header.includes(present), `${present} is offered`);
    }
  });

  test("Save PDF in the header and on the sheet opens one preview; Escape closes it", async (t) => {
    const fontless = (call) => (call.url.startsWith("/assets/fonts/") ? { status: 404, body: "" } : { status: 200, body: { ok: true } });
    const app = await setup(t, { characters: [stored("c1", "Aria")], responder: fontless });
    const body = app.dom.window.document.body;
    const previews = () => app.dom.window.document.querySelectorAll('[data-dialog="pdf-preview"]').length;
    const [inHeader, onSheet] = [...app.root.querySelectorAll('button[title="Preview and Save the current character as PDF"]')];
    assert.ok(inHeader && onSheet, "both openers are shown");
    for (const opener of [inHeader, onSheet]) {
      await app.click(opener);
      await app.click(opener);
      assert.equal(previews(), 1);
      assert.ok(body.classList.contains("vaelmoor-pdf-open"));
      assert.ok(app.root.querySelector(".vaelmoor-app-root > .vaelmoor-pdf-overlay"), "the overlay is the root's own child");
      assert.match(app.root.textContent, /The sheet's font DejaVuSansCondensed(-Bold)?\.ttf could not be loaded \(HTTP 404\)\./);
      app.dom.window.document.dispatchEvent(new app.dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
      await settle();
      assert.equal(previews(), 0);
      assert.ok(!body.classList.contains("vaelmoor-pdf-open"));
    }
  });

  test("the sound switch stores the mute setting", async (t) => {
    const app = await setup(t, { characters: [stored("c1", "Aria")] });
    await app.click(app.button("Dice sound: on"));
    assert.equal(app.dom.window.localStorage.getItem("vaelmoor_sound_muted"), "1");
    await app.click(app.button("Dice sound: off"));
    assert.equal(app.dom.window.localStorage.getItem("vaelmoor_sound_muted"), "0");
  });
});
