// The playable ancestries and the fixed tables that turn a race into skill entries on the
// character. Race, trait and skill names are rule keys: code matches them exactly.

/** Damage types a racial resistance, vulnerability or immunity can name, in offer order. */
export const ELEMENT_TYPES = Object.freeze(["Acid", "Chaos", "Cold", "Fire", "Lightning"]);

/** The Genasi heritages: the genie's realm and the element it gives. */
export const GENASI_HERITAGES = Object.freeze([
  Object.freeze({ realm: "Air", element: "Lightning" }),
  Object.freeze({ realm: "Earth", element: "Acid" }),
  Object.freeze({ realm: "Fire", element: "Fire" }),
  Object.freeze({ realm: "Water", element: "Cold" }),
]);

/** Elements a Genasi can carry (never Chaos). */
export const GENASI_ELEMENTS = Object.freeze(GENASI_HERITAGES.map((heritage) => heritage.element));

/** Shapechanger ancestral animals with their group, in offer order. */
export const SHAPECHANGER_ANIMALS = Object.freeze([
  Object.freeze({ name: "Bear", group: "ursid" }),
  Object.freeze({ name: "Carp", group: "aquatic" }),
  Object.freeze({ name: "Cat", group: "feline" }),
  Object.freeze({ name: "Crane", group: "flying" }),
  Object.freeze({ name: "Dog", group: "canine" }),
  Object.freeze({ name: "Fox", group: "canine" }),
  Object.freeze({ name: "Hare", group: "leporid" }),
  Object.freeze({ name: "Raccoon", group: "rodent" }),
  Object.freeze({ name: "Rat", group: "rodent" }),
  Object.freeze({ name: "Toad", group: "aquatic" }),
  Object.freeze({ name: "Wolf", group: "canine" }),
]);

/** What the hybrid form gives, by animal group (the active-effect rules read these words). */
export const SHAPECHANGER_HYBRID_PERKS = Object.freeze({
  ursid: "Defense 2",
  aquatic: "breathe underwater; swim 10",
  feline: "Catvision",
  flying: "may gain Flying for 1 Focus",
  leporid: "Movement 10",
  canine: "scent tracking advantage; Movement 8",
  rodent: "scent tracking advantage; Movement 8",
});

function race(name, category, description, traits, extra = {}) {
  return Object.freeze({
    name,
    category,
    description,
    traits: Object.freeze(traits.map(([traitName, traitDescription]) =>
      Object.freeze({ name: traitName, description: traitDescription }))),
    ...extra,
  });
}

const CLAWS_BIRDFOLK =
  "Your feet end in hooked talons that tear like daggers. Your bare-hands attacks have no disadvantage.";
const CLAWS_CATFOLK =
  "Sharp, retractable claws slide out of your fingertips when you need them. Your bare-hands attacks have no disadvantage.";
const CLAWS_DRACONIAN =
  "Your hands end in thick, scaled claws. Your bare-hands attacks have no disadvantage.";
const BRAVE_HALFLING =
  "Small folk learn early to stand their ground. Spend 1 Focus to steady your nerve and end the Frightened and Panicked Conditions on yourself.";
const BRAVE_LIZARDMAN =
  "Cold blood makes for a cold head. Spend 1 Focus to shake off your fear and end the Frightened and Panicked Conditions on yourself.";
const RESISTANT_TO_CHAOS_HOLY =
  "The celestial light in your blood turns aside the powers of the void. You are resistant to Chaos damage: you take half of it, rounded down.";
const RESISTANT_TO_CHAOS_UNHOLY =
  "What runs in your veins already belongs to the dark, and chaos finds little in you to break. You are resistant to Chaos damage: you take half of it, rounded down.";

/** The eighteen races, Classic first, then Exotic. */
export const VAELMOOR_RACES = Object.freeze([
  race("Elf", "Classic",
    "Long-lived folk of the old forests and the silver towers. Elves measure their lives in centuries, keep their feelings behind a calm face and sense the currents of magic that other peoples only feel as a chill in the air.",
    [
      ["Elven resolve", "An elven mind has weathered too many years to be easily bent. You have advantage on tests to end the Apathetic, Charmed, Demented, Dominated, Frightened, Insane and Panicked Conditions."],
      ["Mystic sight", "Spend 1 Focus to open your inner eye and gain the Magesight Condition: you see auras, enchantments, magical traps and invisible magical creatures until the end of the scene."],
    ]),
  race("Dwarf", "Classic",
    "Stout, stubborn and proud, the dwarves carve their halls deep under the mountains. They are master smiths and brewers, slow to trust and slower to forget, and their bodies are as hard as the stone they work.",
    [
      ["Rock solid", "Dwarves are built to endure. Your CON score increases by 1 when your character is created, to a maximum of 5."],
      ["Stoneblood", "Your blood is thick and slow, and poisons find little purchase in it. Spend 1 Focus to purge your body and end the Intoxicated and Poisoned Conditions on yourself."],
    ],
    { conBonus: 1 }),
  race("Half-elf", "Classic",
    "Children of two peoples, half-elves are at home in human towns and elven glades alike, and fully accepted in neither. They learn early to read a room, to win friends quickly and to keep their own counsel.",
    [
      ["Charming presence", "Your easy smile opens doors. When you try to persuade, reassure or charm someone, you can spend 1 Focus to make a CHA test with advantage."],
      ["Elven heritage", "The elven half of your blood steadies your heart. You have advantage on tests to end the Charmed, Frightened and Panicked Conditions."],
    ]),
  race("Halfling", "Classic",
    "Cheerful, curious and far braver than their size suggests, halflings love a full pantry, a good pipe and a better story. When trouble comes they are hard to catch and harder to scare.",
    [
      ["Acrobat", "Small, quick and hard to pin down, you tumble out of harm's way: you gain the Acrobat skill from the Rogue class."],
      ["Brave", BRAVE_HALFLING],
    ]),
  race("Human", "Classic",
    "The most numerous and restless of peoples, humans build kingdoms in a single lifetime and lose them in the next. What they lack in years they make up in ambition, stubbornness and a knack for learning anything.",
    [
      ["Adaptable", "Humans learn fast and turn their hand to anything. When you create your character, choose one: the attribute you assigned a score of 1 becomes 2, or you learn one extra first-level skill of your class."],
      ["Diehard", "Humans cling to life with a stubborn grit. Your maximum HP increases by 1."],
    ],
    { hpBonus: 1 }),
  race("Birdfolk", "Exotic",
    "Hollow-boned and bright-eyed, the birdfolk nest on cliffs and in the crowns of ancient trees. They are restless wanderers and born scouts, and they never quite trust a roof over their heads.",
    [
      ["Claws", CLAWS_BIRDFOLK],
      ["Wings", "Spend 1 Focus to spread your wings and take to the air: you gain the Flying Condition until you land."],
    ]),
  race("Catfolk", "Exotic",
    "Graceful, vain and endlessly curious, catfolk roam the warm lands as traders, thieves and treasure hunters. They always seem to land on their feet, and they rarely admit they were ever in danger.",
    [
      ["Agile", "You move with feline grace. When you climb, balance, leap or fall, you can spend 1 Focus to make a DEX test with advantage."],
      ["Claws", CLAWS_CATFOLK],
    ]),
  race("Dark elf", "Exotic",
    "Elves of the underworld, the dark elves built their cities in caverns where the light of Evenfall seeps through the stone. Their courts are cruel and cunning, and the shadow realm has left its mark in their blood.",
    [
      ["Darkvision", "Born beneath the earth, you see in darkness as if it were dim light, though only in shades of grey."],
      ["Evenfall blood", "The shadow realm runs in your veins. When your character is created, choose two different damage types you are resistant to, taking half damage from them (rounded down), and one other type you are vulnerable to, taking double damage from it. Each comes from Acid, Chaos, Cold, Fire and Lightning."],
    ]),
  race("Draconian", "Exotic",
    "Scaled and horned, the draconians trace their line to the dragons of old. They are proud, honour-bound and slow to anger, and the elemental fury of their ancestors still burns in their blood.",
    [
      ["Claws", CLAWS_DRACONIAN],
      ["Draconic heritage", "Your draconic ancestor shields you from its element. When your character is created, choose one damage type from Acid, Chaos, Cold, Fire and Lightning: you are permanently immune to it."],
    ]),
  race("Eladrin", "Exotic",
    "Fey cousins of the elves, the eladrin came from the twilight courts and never quite left them. Their moods change with the seasons, they feel the souls of those around them and they speak without words.",
    [
      ["Sense aura", "Fey senses reach beyond sight and sound: you gain the Sense aura skill from the Cleric class."],
      ["Telepathy", "Spend 1 Focus to gain the Telepathic Condition: you can speak mind to mind with any creature you can see that understands a language."],
    ]),
  race("Genasi", "Exotic",
    "Descendants of genies and mortals, the genasi carry their ancestor's element in body and temper: crackling hair, skin like polished stone, embers in the eyes or a voice like rain.",
    [
      ["Genie bolt", "The element of your genie ancestor answers your call: you gain the Elemental bolt skill from the Wizard class, fixed to your heritage element."],
      ["Genie heritage", "Choose your genie ancestor when your character is created: Air (Lightning), Earth (Acid), Fire (Fire) or Water (Cold). You are resistant to that damage type and take half damage from it, rounded down."],
    ]),
  race("Half-orc", "Exotic",
    "Born between two worlds, half-orcs are judged by their tusks before they ever speak. Many answer with deeds: they are tireless workers, fierce warriors and loyal friends, when their temper allows it.",
    [
      ["Enduring", "Orcish toughness keeps you standing where others fall. Your maximum HP increases by 2."],
      ["Short-tempered", "Your anger is never far below the surface. Spend 1 Focus to let it loose and gain the Enraged Condition."],
    ],
    { hpBonus: 2 }),
  race("Holy-blooded", "Exotic",
    "A celestial being stands somewhere in the family tree of every holy-blooded: a faint halo in the candlelight, eyes of molten gold or feathers among the hair. Many feel called to heal and protect.",
    [
      ["Cure wounds", "The light of your celestial forebear flows from your hands: you gain the Cure wounds skill from the Cleric class."],
      ["Resistant to Chaos", RESISTANT_TO_CHAOS_HOLY],
    ]),
  race("Gnome", "Exotic",
    "Small, clever and forever tinkering, gnomes live in burrows full of clockwork, herb gardens and talking animals. A gnome's curiosity is boundless and their spark of magic is never quite under control.",
    [
      ["Animal speech", "Gnomes have always chattered with the beasts of the burrow and the wood: you gain the Animal speech skill from the Cleric class."],
      ["Light", "A spark of gnomish wonder lives at your fingertips: you gain the Light skill from the Wizard class."],
    ]),
  race("Lizardman", "Exotic",
    "Scaled hunters of the marshes and river deltas, the lizardmen are patient, practical and unsentimental. They see the world in terms of survival, and they are very good at surviving.",
    [
      ["Amphibian", "You breathe water as easily as air and swim as fast as you walk."],
      ["Brave", BRAVE_LIZARDMAN],
    ]),
  race("Plantfolk", "Exotic",
    "Walking trees, mossy wanderers and blossoming dryads, the plantfolk grow rather than age. They are calm and deliberate, drink sunlight and rain, and take the long view of every quarrel.",
    [
      ["Long breath", "Your leaves drink the air slowly. You can hold your breath for up to an hour before you begin to suffocate."],
      ["Plant toughness", "Sap, not blood, runs in your stems, and toxins find nothing to work on. You are immune to the Intoxicated and Poisoned Conditions."],
    ]),
  race("Shapechanger", "Exotic",
    "Shapechangers carry the spirit of an ancestral animal and can let it take over their body. They are hunted in some lands and revered in others, and most learn to hide what they are.",
    [
      ["Animal form", "Your bloodline is bound to one ancestral animal, chosen when your character is created: Bear, Carp, Cat, Crane, Dog, Fox, Hare, Raccoon, Rat, Toad or Wolf. Spend 1 Focus to take its shape and use the animal's stat block until you return to your own form."],
      ["Hybrid form", "Spend 1 Focus to become a half-human, half-animal hybrid of your ancestral animal. You keep your own statistics and gain the perk of its kind: bears harden to Defense 2, fish and toads breathe underwater and swim, cats see in the dark, cranes may take flight for 1 Focus, hares run faster, and dogs, foxes, wolves, raccoons and rats track by scent and run faster."],
    ]),
  race("Unholy-blooded", "Exotic",
    "Somewhere in their past a pact was sealed with the powers of Evenfall, and the unholy-blooded bear its mark: horns, a tail, eyes that glow in the dark. Feared and mistrusted, they make their own way.",
    [
      ["Grave's touch", "The chill of the grave lingers in your hands: you gain the Grave's touch skill from the Cleric class."],
      ["Resistant to Chaos", RESISTANT_TO_CHAOS_UNHOLY],
    ]),
]);

/** Class skills a race copies onto the character (race → class → skill name). */
export const RACIAL_CLASS_GRANTS = Object.freeze([
  Object.freeze({ race: "Halfling", className: "Rogue", skillName: "Acrobat" }),
  Object.freeze({ race: "Eladrin", className: "Cleric", skillName: "Sense aura" }),
  Object.freeze({ race: "Genasi", className: "Wizard", skillName: "Elemental bolt" }),
  Object.freeze({ race: "Holy-blooded", className: "Cleric", skillName: "Cure wounds" }),
  Object.freeze({ race: "Gnome", className: "Cleric", skillName: "Animal speech" }),
  Object.freeze({ race: "Gnome", className: "Wizard", skillName: "Light" }),
  Object.freeze({ race: "Unholy-blooded", className: "Cleric", skillName: "Grave's touch" }),
]);

/** Traits that become 1-Focus actions on the sheet (race → trait → action code). */
export const RACIAL_ACTIONS = Object.freeze([
  Object.freeze({ race: "Elf", trait: "Mystic sight", code: "magesight" }),
  Object.freeze({ race: "Dwarf", trait: "Stoneblood", code: "stoneblood" }),
  Object.freeze({ race: "Half-elf", trait: "Charming presence", code: "charming" }),
  Object.freeze({ race: "Halfling", trait: "Brave", code: "brave" }),
  Object.freeze({ race: "Birdfolk", trait: "Wings", code: "wings" }),
  Object.freeze({ race: "Catfolk", trait: "Agile", code: "agile" }),
  Object.freeze({ race: "Eladrin", trait: "Telepathy", code: "telepathy" }),
  Object.freeze({ race: "Half-orc", trait: "Short-tempered", code: "enraged" }),
  Object.freeze({ race: "Lizardman", trait: "Brave", code: "brave" }),
  Object.freeze({ race: "Shapechanger", trait: "Animal form", code: "shape_animal" }),
  Object.freeze({ race: "Shapechanger", trait: "Hybrid form", code: "shape_hybrid" }),
]);

const COPY_TEXT = /you gain (?:the )?.+ skill from the .+ class/i;

/**
 * True when a trait copies a skill of the given class: the class has a skill of the trait's
 * name (case ignored) and the trait says it grants that class's skill.
 * @param {{name: string, description: string}} trait
 * @param {{skills?: Array<{name: string}>}} classRecord
 */
export function isClassSkillCopy(trait, classRecord) {
  const traitName = String(trait?.name ?? "").toLowerCase();
  const hasSkill = (classRecord?.skills ?? []).some(
    (skill) => String(skill?.name ?? "").toLowerCase() === traitName,
  );
  return hasSkill && COPY_TEXT.test(String(trait?.description ?? ""));
}

/** The race record of that exact name, or undefined. */
export function findRace(name) {
  return VAELMOOR_RACES.find((record) => record.name === name);
}
