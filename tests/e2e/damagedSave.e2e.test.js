// A damaged save file beside the real program, opened by a browser with no copy of its own.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { SAVE_FILE_NAME } from "./support/host.mjs";
import { saveOf } from "./support/play.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const aria = { id: "char_1730000000000_a1b2", name: "Aria Thornwood", totalLevel: 3, attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 } };
const bram = { id: "char_1730000000001_c3d4", name: "Bram Ironhide", totalLevel: 1, attributes: { STR: 4, DEX: 2, CON: 3, INT: 1, WIS: 2, CHA: 2 } };

test("a truncated save file is kept byte for byte, its first character salvaged and named in a notice", async (t) => {
  const whole = JSON.stringify(saveOf(aria, bram));
  const damaged = whole.slice(0, whole.indexOf("Bram Ironhide"));
  const { host, page } = await open(t, { save: damaged });

  const notice = page.locator("[data-load-notice]");
  await notice.waitFor();
  const text = await notice.innerText();
  const backups = join(host.dir, "saves", "backups");
  const damagedCopies = () => readdirSync(backups).filter((name) => name.includes(" damaged "));
  const [kept] = damagedCopies();
  assert.match(kept, /^Vaelmoor App Save damaged \d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.json$/);
  assert.equal(readFileSync(join(backups, kept), "utf8"), damaged);
  assert.ok(text.includes("1 character and 0 vault items could be read from it"), text);
  assert.ok(text.includes(`saves/backups/${kept}`), text);
  await page.getByText("Aria Thornwood").first().waitFor();
  await screenshot(page, "damaged-save-notice");

  // The file written afterwards holds the salvaged character, and no second copy was made.
  await waitForCopy(page, (copy) => Object.keys(copy.unsent.characters).length === 0);
  await page.waitForTimeout(300);
  const written = JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));
  assert.deepEqual(written.characters.map((character) => character.name), ["Aria Thornwood"]);
  assert.deepEqual(damagedCopies(), [kept]);
});

test("an empty object as the save file is never replaced by the default character alone", async (t) => {
  const { host, page } = await open(t, { save: "{}" });
  const notice = page.locator("[data-load-notice]");
  await notice.waitFor();
  assert.ok((await notice.innerText()).includes("nothing could be read from it"));
  await page.waitForTimeout(3000);
  assert.equal(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"), "{}");
  await notice.getByRole("button", { name: "Dismiss" }).click();
  assert.equal(await page.locator("[data-load-notice]").count(), 0);
});

test("a 12 MB save that local storage cannot hold is worked from as it is, and said once", async (t) => {
  const heroes = Array.from({ length: 12 }, (_, i) => ({ ...aria, id: `char_17300000000${i}_q${i}`, name: `Hero ${i + 1}`, notes: "n".repeat(1_000_000) }));
  const save = { ...saveOf(...heroes), treasureVault: [{ id: "vault_1", name: "Lantern of the Drowned Saint" }], activeCharacterId: heroes[3].id };
  const { host, page } = await open(t, { save });
  await page.locator("[data-load-notice]").first().waitFor();
  await page.getByText("Hero 4").first().waitFor();
  await page.waitForTimeout(3000);
  const notices = await page.locator("[data-load-notice]").allInnerTexts();
  assert.equal(notices.length, 1);
  assert.ok(notices[0].includes("could not keep its own copy"), notices[0]);
  const written = JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));
  assert.deepEqual(written.characters.map((character) => character.name), heroes.map((hero) => hero.name));
  assert.ok(written.characters.every((character) => character.notes.length === 1_000_000));
  assert.deepEqual(written.treasureVault, save.treasureVault);
});
