// Character exports never take the vault export's or the full backup's file, and two characters
// of the same name never share one; the name sent is the stem the host writes.
import { describe, it } from "node:test";
import assert from "node:assert/strict";

import { saveExportInSaves } from "../../../web/src/persistence/backups.js";
import { safeFileStem } from "../../../web/src/persistence/exportNames.js";
import { installPage, plainCharacter } from "../helpers/page.js";

// The file names the host is asked for, one export after another.
async function exportedNames(characters) {
  const page = installPage();
  for (const character of characters) await saveExportInSaves("character", "{}", character);
  return page.fetch.to("/__export").map((call) => call.body.characterName);
}

describe("file names of character exports", () => {
  const ayla = plainCharacter("char_1_aaaa", "Ayla");
  const otherAyla = plainCharacter("char_2_bbbb", "Ayla");
  const long = "L".repeat(75);
  const dragons = "\u{1F409}".repeat(70);
  const cases = [
    ["a character called Vault", [plainCharacter("char_v", "Vault")], ["Vault (2)"]],
    ["the full backup's name in another letter case, with blanks and a dot", [plainCharacter("char_b", " vaelmoor_COMPLETE_save. ")], ["vaelmoor_COMPLETE_save (2)"]],
    ["two characters of one name, each exported twice", [ayla, otherAyla, ayla, otherAyla], ["Ayla", "Ayla (2)", "Ayla", "Ayla (2)"]],
    ["a third one whose name differs only in letter case", [ayla, otherAyla, plainCharacter("char_3", "AYLA")], ["Ayla", "Ayla (2)", "AYLA (3)"]],
    ["a long name keeps within 70 characters with its number", [plainCharacter("char_l1", long), plainCharacter("char_l2", long)], ["L".repeat(70), `${"L".repeat(66)} (2)`]],
    ["a name of four-byte characters keeps within 250 bytes with its number", [plainCharacter("char_d1", dragons), plainCharacter("char_d2", dragons)], ["\u{1F409}".repeat(62), `${"\u{1F409}".repeat(61)} (2)`]],
    // Names of the object's own machinery are names like any other.
    ["characters called constructor, __proto__ and toString", ["constructor", "__proto__", "toString", "hasOwnProperty"].map((name, i) => plainCharacter(`char_o${i}`, name)), ["constructor", "__proto__", "toString", "hasOwnProperty"]],
    ["a second __proto__ is numbered, the first keeps its name", [plainCharacter("char_p1", "__proto__"), plainCharacter("char_p2", "__proto__"), plainCharacter("char_p1", "__proto__")], ["__proto__", "__proto__ (2)", "__proto__"]],
  ];
  for (const [label, characters, expected] of cases) {
    it(label, async () => assert.deepEqual(await exportedNames(characters), expected));
  }

  it("the stem is the host's safe name, unchanged when made safe again", () => {
    const dragon = "\u{1F409}";
    const names = [
      [" con.txt ", "_con.txt"], ["COM0", "COM0"], ["LPT9", "_LPT9"], ["...", "Character"], ["a/b:c", "a_b_c"], ["x\u3000.", "x"],
      // At most 70 characters and 250 bytes, never cut inside a character.
      [dragon.repeat(70), dragon.repeat(62)],
      [`a${dragon.repeat(69)}`, `a${dragon.repeat(62)}`],
      ["\u9F8D".repeat(70), "\u9F8D".repeat(70)],
      ["\u9F8D".repeat(84), "\u9F8D".repeat(70)],
      [`CON.${dragon.repeat(66)}`, `_CON.${dragon.repeat(61)}`],
      // Invisible characters that hide or reorder the name.
      ["Report\u202Egpj.exe", "Report_gpj.exe"],
      ["\u200B", "_"],
      ["\u200B\uFEFF\u2060", "___"],
      ["Ys\u200Dolde", "Ys_olde"],
      ["\u2066Wren\u2069 \u200F", "_Wren_ _"],
      // Every device name the host knows, blanks before the dot included, ASCII letter case only.
      ["CONIN$", "_CONIN$"], ["conout$.log", "_conout$.log"], ["COM\u00B9", "_COM\u00B9"], ["lpt\u00B3.txt", "_lpt\u00B3.txt"],
      ["COM\u00B9\u00B9", "COM\u00B9\u00B9"], ["CON .txt", "_CON .txt"], ["com1 .", "_com1"], ["CONIN", "CONIN"],
      ["con\u0131n$", "con\u0131n$"],
    ];
    for (const [name, stem] of names) {
      assert.equal(safeFileStem(name), stem, name);
      assert.equal(safeFileStem(stem), stem, name);
    }
  });
});
