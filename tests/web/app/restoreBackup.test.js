import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { ACTIVE_KEY, CHARACTERS_KEY, mountRoot } from "../helpers/rootApp.js";
import { classLevels, makeCharacter } from "../fixtures/characters.js";

const stored = (id, name, extra = {}) =>
  makeCharacter({ id, name, race: "Elf", totalLevel: 2, classLevels: classLevels({ Rogue: 2 }), maxHp: undefined, focus: 1, ...extra });

const NEWER = "Vaelmoor App Save 2026-12-30T08-15-00Z.json";
const BROKEN = "Vaelmoor App Save 2026-12-29T21-00-00Z.json";
const OLDER = "Vaelmoor App Save 2026-12-28T10-00-00Z.json";
const LIST = {
  backups: [
    { name: NEWER, savedAt: "2026-12-30T08:15:00Z", size: 2048, characters: 2 },
    { name: BROKEN, savedAt: "2026-12-29T21:00:00Z", size: 17, unreadable: true },
    { name: OLDER, savedAt: "2026-12-28T10:00:00Z", size: 900, characters: 1 },
  ],
};
const FULL_BACKUP = {
  version: 2,
  characters: [stored("old1", "Dara"), stored("old2", "Edda")],
  treasureVault: [{ id: "v9", name: "Crown" }],
  activeCharacterId: "old2",
  savedAt: "2026-12-30T08:15:00Z",
};

// The host's two backup paths; `files` maps a name to its bytes, other names answer 404.
const host = ({ list = { status: 200, body: LIST }, files = {} } = {}) => (call) => {
  if (call.url === "/__backups") {
    if (list instanceof Error) throw list;
    return list;
  }
  if (call.url.startsWith("/__backup?name=")) {
    const name = decodeURIComponent(call.url.slice("/__backup?name=".length));
    return name in files ? { status: 200, body: files[name] } : { status: 404, body: { error: "No such backup." } };
  }
  return { status: 200, body: { ok: true } };
};

async function openRestore(t, responder) {
  const app = await mountRoot(t, {
    storage: { [CHARACTERS_KEY]: JSON.stringify([stored("c1", "Aria")]), [ACTIVE_KEY]: "c1" },
    responder,
  });
  await app.click(app.button("Restore from Backup"));
  await app.idle();
  const dialog = () => app.root.querySelector("[data-dialog=restore-backup]");
  const row = (name) => [...dialog().querySelectorAll("li")].find((li) => li.textContent.includes(name));
  return { ...app, dialog, row };
}

describe("Restore from Backup", () => {
  test("lists the backups newest first; an unreadable one is shown as such and offers nothing to click", async (t) => {
    const app = await openRestore(t, host());
    const rows = [...app.dialog().querySelectorAll("li")].map((li) => li.textContent);
    assert.deepEqual(rows.map((text) => [NEWER, BROKEN, OLDER].find((name) => text.includes(name))), [NEWER, BROKEN, OLDER]);
    assert.match(rows[0], /2\.0 KB · 2 characters/);
    assert.match(rows[2], /900 bytes · 1 character$/);
    assert.match(rows[1], /Unreadable: this backup cannot be imported\./);
    assert.equal(app.row(BROKEN).querySelector("button"), null);
    assert.ok(app.row(NEWER).querySelector("button"));
  });

  test("a full backup adds its characters and treasures under new ids, keeps everyone, and is undone by Undo", async (t) => {
    const app = await openRestore(t, host({ files: { [NEWER]: JSON.stringify(FULL_BACKUP, null, 2) } }));
    await app.click(app.row(NEWER).querySelector("button"));
    await app.idle();
    assert.equal(app.fetch.to(`/__backup?name=${encodeURIComponent(NEWER)}`).length, 1);
    assert.deepEqual(app.asked, [["alert", "2 character(s) and 1 Vault item(s) added without replacing existing data."]]);
    assert.equal(app.dialog(), null, "the dialog closed");
    const roster = app.roster();
    assert.deepEqual(roster.map((c) => c.name), ["Aria", "Dara", "Edda"]);
    assert.equal(roster[0].id, "c1");
    assert.ok(roster.slice(1).every((c) => !["old1", "old2"].includes(c.id)));
    assert.equal(app.undoButton().title, "Undo: restore of 2 characters from a backup");
    assert.deepEqual(JSON.parse(app.snapshot()["vaelmoor_treasure_vault_v1"]).map((entry) => entry.name), ["Crown"]);
    await app.click(app.undoButton());
    assert.deepEqual(app.roster().map((c) => c.name), ["Aria"]);
    assert.deepEqual(JSON.parse(app.snapshot()["vaelmoor_treasure_vault_v1"]), []);
  });

  test("a damaged backup offers the characters that can be read, adds them, and says how many could not be", async (t) => {
    const whole = JSON.stringify(FULL_BACKUP);
    const cut = whole.slice(0, whole.indexOf('"name":"Edda"'));
    const app = await openRestore(t, host({ files: { [BROKEN]: cut } }));
    assert.match(app.row(BROKEN).textContent, /damaged: 1 character can be read, 1 cannot/);
    await app.click(app.row(BROKEN).querySelector("button"));
    await app.idle();
    assert.deepEqual(app.asked, [
      ["alert", "1 character(s) and 0 Vault item(s) added without replacing existing data. 1 character of the damaged backup could not be read."],
    ]);
    assert.deepEqual(app.roster().map((c) => c.name), ["Aria", "Dara"]);
  });

  test("a backup holding a bare list of characters adds them through the character import", async (t) => {
    const app = await openRestore(t, host({ files: { [OLDER]: JSON.stringify([stored("x1", "Fenn")]) } }));
    await app.click(app.row(OLDER).querySelector("button"));
    await app.idle();
    assert.deepEqual(app.asked, [["alert", "Character imported successfully!"]]);
    assert.deepEqual(app.roster().map((c) => c.name), ["Fenn", "Aria"]);
    assert.match(app.shown(), /Fenn/);
  });

  test("no backups: the dialog says when one is made", async (t) => {
    const app = await openRestore(t, host({ list: { status: 200, body: { backups: [] } } }));
    assert.match(app.dialog().textContent, /No backups yet: the companion keeps one before it replaces the save file, at most every 10 minutes\./);
  });

  const listFailures = [
    ["the host cannot be reached", new TypeError("Failed to fetch"), "The backups could not be listed: the program is not running or cannot be reached."],
    ["the host refuses", { status: 403, body: { error: "Forbidden." } }, "The backups could not be listed: Forbidden."],
    ["the host answers without a reason", { status: 500, body: "<html>" }, "The backups could not be listed: the program answered with status 500."],
    ["the answer is not a list", { status: 200, body: { files: [] } }, "The backups could not be listed: the program's answer could not be read."],
  ];
  for (const [name, list, message] of listFailures) {
    test(`listing fails when ${name}: the dialog says why and offers another try`, async (t) => {
      const app = await openRestore(t, host({ list }));
      assert.equal(app.dialog().querySelector("[role=alert]").textContent, message);
      app.fetch.responder = host();
      await app.click([...app.dialog().querySelectorAll("button")].find((b) => b.textContent === "Try again"));
      await app.idle();
      assert.ok(app.row(NEWER), "the list after the second try");
    });
  }

  const importFailures = [
    ["an unknown name", {}, "Import failed: No such backup."],
    ["a file that is not a save", { [NEWER]: JSON.stringify({ characters: [] }) }, "Import failed: Invalid full backup. Expected characters and treasureVault arrays."],
    ["a file that does not parse", { [NEWER]: "{\"version\":2," }, "Import failed: this backup is not a readable save file."],
  ];
  for (const [name, files, message] of importFailures) {
    test(`${name} is reported and changes nothing`, async (t) => {
      const app = await openRestore(t, host({ files }));
      const before = app.snapshot();
      await app.click(app.row(NEWER).querySelector("button"));
      await app.idle();
      assert.deepEqual(app.asked, [["alert", message]]);
      assert.deepEqual(app.snapshot(), before);
      assert.ok(app.dialog(), "the dialog stays open for another choice");
    });
  }
});
