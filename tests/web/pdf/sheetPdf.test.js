// The printed sheet as a real PDF, read back with poppler (pdftotext, pdfinfo, pdftoppm): what
// it says, how many pages, that each page renders, that names in any script come out as
// written, that it stays small, and that the same record gives the same bytes.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { buildSheetPdf } from "../../../web/src/pdf/pdfDocument.js";
import { addTreasureToCharacter, treasureToInventoryItem } from "../../../web/src/rules/character/pipeline.js";
import { SHIELD_TOKEN_PREFIX } from "../../../web/src/rules/items/equipping.js";
import { ACCENTED_NAME, OTHER_SCRIPTS_NAME, sheetFonts, starter, twoPageStarter, veteran } from "./sheetFixtures.js";

// CI installs poppler-utils; without it these checks cannot run, and that is a failure.
function requireTool(name) {
  const found = spawnSync(name, ["-v"], { encoding: "utf8" });
  if (found.error) throw new Error(`${name} is not installed: install the Debian package poppler-utils (tools/setup.sh does).`);
}

const squeeze = (text) => text.replace(/\s+/g, " ");

describe("the PDF character sheet", () => {
  let scratch;
  let fonts;
  before(() => {
    for (const tool of ["pdftotext", "pdfinfo", "pdftoppm"]) requireTool(tool);
    scratch = mkdtempSync(join(tmpdir(), "vaelmoor-sheet-"));
    fonts = sheetFonts();
  });
  after(() => rmSync(scratch, { recursive: true, force: true }));

  const write = (name, bytes) => {
    const file = join(scratch, `${name}.pdf`);
    writeFileSync(file, bytes);
    return file;
  };
  const textOf = (file) => execFileSync("pdftotext", ["-enc", "UTF-8", file, "-"], { encoding: "utf8" });
  const pageCount = (file) => Number(/^Pages:\s+(\d+)/m.exec(execFileSync("pdfinfo", [file], { encoding: "utf8" }))[1]);

  const vet = veteran();
  // The Held column follows the hands the player chose.
  const inHand = (character) => ({
    ...character,
    mainHandAttackId: character.attacks.find((attack) => /Longsword/.test(attack.name)).id,
    offHandAttackId: SHIELD_TOKEN_PREFIX + character.equippedItems.find((entry) => entry.category === "Shield").id,
  });
  const cases = [
    {
      name: "the first-start character under an accented name, sword and shield in hand",
      character: inHand(starter()),
      // The background fits beside itself in two columns under the equipment: one page.
      pages: [1, 1],
      texts: [ACCENTED_NAME, "Level 1", "Human · Fighter Lv.1", "Player: Player 1", "HIT POINTS", "Max 9", "FOCUS", "DEFENSE",
        "COINS", "40", "STR", "Exceptional", "Longsword", "STR 4", "Normal (Silver on Crit)", "Main hand", "Round shield", "Off hand",
        "Light armor (studded leather)", "Conditions: None", "Social standing", "Guard or soldier", "Valerius served ten years"],
    },
    {
      name: "a name in Greek and Cyrillic letters",
      character: starter(OTHER_SCRIPTS_NAME),
      pages: [1, 2],
      texts: [OTHER_SCRIPTS_NAME],
    },
    {
      name: "a tenth-level veteran with 40 skills, 30 items, followers and a long background",
      character: vet,
      pages: [2, 3],
      texts: ["Level 10", "Fighter Lv.4, Warlock Lv.3, Wizard Lv.3", "Specialization: Spellblade", "Max 34", "Max 5", "1287",
        "Bastard sword", "Main hand", "DEX 3", "Two-handed ranged, ranged", "Conditions: Poisoned, Fatigued",
        "Ash (Wolf)", "HP 6", "Attacks: [M] 3 [STR or Prone]", "Keen nose", "Mercenary archer", "Defense 1",
        "Thirty-four, and every winter", "beyond the mountains", "Page 3 of 3",
        ...vet.skills.map((skill) => skill.name), ...vet.inventory.map((item) => item.name)],
    },
  ];

  for (const { name, character, pages, texts } of cases) {
    test(`${name}: says what the record holds, on ${pages.join(" to ")} pages that all render`, () => {
      const sheet = buildSheetPdf(character, { fonts });
      const file = write(name.replace(/\W+/g, "-"), sheet.bytes);
      const text = squeeze(textOf(file));
      const missing = texts.filter((expected) => !text.includes(squeeze(expected)));
      assert.deepEqual(missing, []);
      const count = pageCount(file);
      assert.equal(count, sheet.pages.length);
      assert.ok(count >= pages[0] && count <= pages[1], `${count} pages`);
      const prefix = join(scratch, `${name.length}-page`);
      execFileSync("pdftoppm", ["-r", "40", "-png", file, prefix]);
      const images = readdirSync(scratch).filter((entry) => entry.startsWith(`${name.length}-page`));
      assert.equal(images.length, count);
      for (const image of images) assert.ok(statSync(join(scratch, image)).size > 2000, `${image} is blank`);
    });
  }

  test("letters the sheet's font cannot draw are named, once each, in the order they appear", () => {
    const cases = [
      [ACCENTED_NAME, []],
      [OTHER_SCRIPTS_NAME, []],
      ["李小龍 Đặng 😀 小", ["李", "小", "龍", "😀"]],
      ["Anna 🐉\uFE0F\u200D", ["🐉"]],
    ];
    for (const [name, missing] of cases) assert.deepEqual(buildSheetPdf(starter(name), { fonts }).missing, missing, name);
    const withNotes = { ...starter(), background: { ...starter().background, notes: "Her teacher was 王先生." } };
    assert.deepEqual(buildSheetPdf(withNotes, { fonts }).missing, ["王", "先", "生"]);
  });

  test("a two-page sheet stays well under 1 MB with its font embedded", () => {
    const sheet = buildSheetPdf(twoPageStarter(), { fonts });
    assert.equal(sheet.pages.length, 2);
    assert.ok(sheet.bytes.length < 1024 * 1024, `${sheet.bytes.length} bytes`);
    assert.match(Buffer.from(sheet.bytes).toString("latin1"), /\/FontFile2/, "the font is embedded");
  });

  test("the same record gives the same bytes; another record or the real date gives others", () => {
    const first = buildSheetPdf(vet, { fonts }).bytes;
    const again = buildSheetPdf(structuredClone(vet), { fonts }).bytes;
    assert.ok(Buffer.from(first).equals(Buffer.from(again)), "two builds of one record differ");
    const other = buildSheetPdf({ ...vet, coins: 1288 }, { fonts }).bytes;
    assert.ok(!Buffer.from(first).equals(Buffer.from(other)));
    const date = new Date(Date.UTC(2026, 11, 30, 9, 30));
    const dated = buildSheetPdf(vet, { fonts, date });
    const file = write("dated", dated.bytes);
    assert.match(squeeze(textOf(file)), /Printed 30 December 2026/);
    assert.match(execFileSync("pdfinfo", ["-isodates", file], { encoding: "utf8" }), /CreationDate:\s+2026-12-30T09:30:00/);
    assert.ok(Buffer.from(dated.bytes).equals(Buffer.from(buildSheetPdf(vet, { fonts, date }).bytes)));
  });

  test("a record without any lists still prints a one- or two-page sheet", () => {
    const bare = { id: "char_1", name: "" };
    const sheet = buildSheetPdf(bare, { fonts });
    const text = squeeze(textOf(write("bare", sheet.bytes)));
    assert.ok(text.includes("Nameless Adventurer") && text.includes("Level 1"), text.slice(0, 200));
    assert.ok(sheet.pages.length <= 2);
  });

  test("a treasure on the sheet shows its kind and effects, never the game master's lore and hook", () => {
    const lore = "A patient dwarven runesmith forged it under the Iron Peaks.\n\nAdventure Hook [Quest 23]: A clan elder asks the party to reopen a mine.";
    const entry = { id: "t_band", name: "Stalwart Band", itemType: "Worn", baseType: "Ring", coreName: "Band", effects: ["+1 CON"], lore,
      styleCondition: "Dusty", styleOrigin: "Dwarven", styleAge: "Recent", valueText: "", rollLog: [] };
    const handedOut = addTreasureToCharacter(starter(), entry, 1700000000000);
    // An item handed out before the lore stayed behind carries it in its notes.
    const older = { ...treasureToInventoryItem({ ...entry, id: "t_old", name: "Old Band" }, 1700000000001), name: "Old Band" };
    older.notes = `${older.notes}\nLore: ${lore}`;
    const character = { ...handedOut, inventory: [...handedOut.inventory, older] };
    const text = squeeze(textOf(write("treasure", buildSheetPdf(character, { fonts }).bytes)));
    for (const expected of ["Stalwart Band", "Old Band", "Worn · Ring", "Dusty · Dwarven · Recent", "+1 CON"]) assert.ok(text.includes(expected), expected);
    for (const secret of ["runesmith", "Adventure Hook", "Lore:"]) assert.ok(!text.includes(secret), secret);
  });

  test("without its font the sheet refuses with the reason", () => {
    assert.throws(() => buildSheetPdf(starter(), { fonts: { normal: fonts.normal } }), /font \(DejaVuSansCondensed-Bold\.ttf\) is missing/);
  });
});
