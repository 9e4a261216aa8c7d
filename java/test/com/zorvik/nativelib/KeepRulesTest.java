package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.Test;

/**
 * The shipped keep rules keep every class, field and native method that the native side reaches
 * by name. The names are read from the JNI sources themselves, so a lookup added there without a
 * rule fails here.
 */
public class KeepRulesTest {
  private static final Path SOURCE = Paths.get(System.getProperty("brevant.source"));
  private static final Path RULES = SOURCE.resolve("java/consumer-rules.pro");
  private static final Class<?>[] LOOKED_UP = {
    BrevantV2.class, BrevantV2.BrevantResult.class, BrevantV2.OCRLine.class
  };

  // A string literal naming a member, followed by its JNI signature (a literal or a constant).
  private static final Pattern MEMBER_LOOKUP =
      Pattern.compile("\"([A-Za-z_]\\w*)\"\\s*,\\s*(\"(\\(?)[\\[\\w/$;()]*\"|k\\w+)");
  private static final Pattern CLASS_NAME = Pattern.compile("\"(com/zorvik/[\\w/$]+)\"");
  private static final Pattern NATIVE_METHOD =
      Pattern.compile("Java_com_zorvik_nativelib_BrevantV2_(\\w+)\\s*\\(");
  private static final Pattern RULE =
      Pattern.compile(
          "-(keep\\w*)((?:\\s*,\\s*\\w+)*)\\s+(?:(?:public|final)\\s+)*class\\s+([\\w.$]+)"
              + "\\s*(?:\\{([^}]*)\\})?");

  /** What the native side reaches by name, read from the JNI sources. */
  private static final class Lookups {
    final Set<String> classes = new TreeSet<>();
    final Set<String> fields = new TreeSet<>();
    final Set<String> methods = new TreeSet<>();
    final Set<String> natives = new TreeSet<>();
  }

  private static Lookups nativeLookups() throws IOException {
    Lookups out = new Lookups();
    // The build names the files (a 32-bit Java runtime under emulation cannot list a folder).
    List<Path> files = new ArrayList<>();
    for (String name : System.getProperty("brevant.jniSources").split(File.pathSeparator)) {
      files.add(Paths.get(name));
    }
    assertTrue("the build names the JNI sources", files.size() > 1);
    for (Path p : files) {
      String text = stripComments(new String(Files.readAllBytes(p), StandardCharsets.UTF_8));
      Matcher m = MEMBER_LOOKUP.matcher(text);
      while (m.find()) {
        boolean method = m.group(3) != null && !m.group(3).isEmpty();
        (method ? out.methods : out.fields).add(m.group(1));
      }
      m = CLASS_NAME.matcher(text);
      while (m.find()) out.classes.add(m.group(1).replace('/', '.'));
      m = NATIVE_METHOD.matcher(text);
      while (m.find()) out.natives.add(m.group(1));
    }
    return out;
  }

  private static String stripComments(String cpp) {
    return cpp.replaceAll("(?m)//.*$", "").replaceAll("(?s)/\\*.*?\\*/", "");
  }

  /** The rules as the shrinker reads them, for the forms this check understands. */
  private static final class Rules {
    final Set<String> keptClasses = new TreeSet<>();
    // "class#member", with member "<fields>", "<methods>", "native <methods>" or a name.
    final Set<String> keptMembers = new TreeSet<>();

    Rules(String text) {
      Matcher m = RULE.matcher(text.replaceAll("#.*", ""));
      while (m.find()) {
        String kind = m.group(1);
        if (m.group(2).contains("allowobfuscation")) continue;
        String cls = m.group(3);
        if (!kind.startsWith("keepclassmember")) keptClasses.add(cls);
        // The "names" kinds let unused members be removed; the native side writes fields that
        // the app may never read, so only the full kinds keep a member.
        if (m.group(4) == null || kind.endsWith("names")) continue;
        for (String spec : m.group(4).split(";")) {
          String s = spec.trim().replaceAll("\\s+", " ");
          if (s.isEmpty()) continue;
          if (s.equals("*") || s.endsWith("<fields>") || s.endsWith("<methods>")) {
            String kept = s.equals("*") ? "*" : s.replaceAll("^.*?(native )?<", "$1<");
            keptMembers.add(cls + "#" + kept);
          } else {
            Matcher name = Pattern.compile("([\\w$]+)\\s*(\\(.*\\))?$").matcher(s);
            if (name.find()) keptMembers.add(cls + "#" + name.group(1));
          }
        }
      }
    }

    boolean keepsField(Class<?> c, String name) {
      String n = c.getName();
      return keptMembers.contains(n + "#" + name)
          || keptMembers.contains(n + "#<fields>")
          || keptMembers.contains(n + "#*");
    }

    boolean keepsNative(Class<?> c, String name) {
      String n = c.getName();
      return keptMembers.contains(n + "#" + name)
          || keptMembers.contains(n + "#<methods>")
          || keptMembers.contains(n + "#native <methods>")
          || keptMembers.contains(n + "#*");
    }
  }

  private static Field declaredField(String name) {
    for (Class<?> c : LOOKED_UP) {
      for (Field f : c.getDeclaredFields()) {
        if (!Modifier.isStatic(f.getModifiers()) && f.getName().equals(name)) return f;
      }
    }
    return null;
  }

  /** Every name the native side reaches that rules does not keep; empty when all are kept. */
  private static List<String> unkept(Lookups lookups, Rules rules) {
    List<String> missing = new ArrayList<>();
    // The natives are bound through the class's own name.
    if (!rules.keptClasses.contains(BrevantV2.class.getName())) missing.add("class BrevantV2");
    for (String name : lookups.natives) {
      if (!rules.keepsNative(BrevantV2.class, name)) missing.add("native " + name);
    }
    for (String cls : lookups.classes) {
      if (!rules.keptClasses.contains(cls)) missing.add("class " + cls);
    }
    for (String name : lookups.fields) {
      Field f = declaredField(name);
      if (f == null || !rules.keepsField(f.getDeclaringClass(), name)) missing.add("field " + name);
    }
    for (String name : lookups.methods) missing.add("method " + name + " (no rule form for it)");
    return missing;
  }

  private static Set<String> names(Lookups lookups) {
    Set<String> all = new TreeSet<>(lookups.fields);
    for (String n : lookups.natives) all.add("native " + n);
    return all;
  }

  @Test
  public void theShippedRulesKeepEveryNameTheNativeSideLooksUp() throws Exception {
    Lookups lookups = nativeLookups();
    Rules rules = new Rules(new String(Files.readAllBytes(RULES), StandardCharsets.UTF_8));
    assertEquals(new ArrayList<String>(), unkept(lookups, rules));

    // The sources name every field and native method the Java classes declare, and no other:
    // a reading of the sources that misses a lookup (or invents one) fails here.
    Set<String> declared = new TreeSet<>();
    for (Class<?> c : LOOKED_UP) {
      for (Field f : c.getDeclaredFields()) {
        if (!Modifier.isStatic(f.getModifiers())) declared.add(f.getName());
      }
      for (Method m : c.getDeclaredMethods()) {
        if (Modifier.isNative(m.getModifiers())) declared.add("native " + m.getName());
      }
    }
    assertEquals(declared, names(lookups));
    assertTrue(lookups.classes.contains(BrevantV2.OCRLine.class.getName()));
    for (String cls : lookups.classes) Class.forName(cls);
  }

  @Test
  public void rulesThatMissANameAreCaught() throws Exception {
    Lookups lookups = nativeLookups();
    String[][] cases = {
      // rules, a name that must then be reported
      {"-keep class com.zorvik.nativelib.BrevantV2 { native <methods>; }\n"
          + "-keep class com.zorvik.nativelib.BrevantV2$BrevantResult { int tagID; }\n"
          + "-keep class com.zorvik.nativelib.BrevantV2$OCRLine { <fields>; }", "field hasTable"},
      {"-keep,allowobfuscation class com.zorvik.nativelib.BrevantV2 { native <methods>; }",
          "class BrevantV2"},
      {"-keepclassmembers class com.zorvik.nativelib.BrevantV2$OCRLine { <fields>; }",
          "class com.zorvik.nativelib.BrevantV2$OCRLine"},
      {"-keepclassmembernames class com.zorvik.nativelib.BrevantV2$OCRLine { <fields>; }",
          "field text"},
      {"-keep class com.zorvik.nativelib.BrevantV2 # { native <methods>; }", "native LoadModel"},
    };
    for (String[] c : cases) {
      List<String> missing = unkept(lookups, new Rules(c[0]));
      assertTrue(c[1] + " in " + missing, missing.contains(c[1]));
    }
    // A complete set of explicit members passes.
    StringBuilder explicit = new StringBuilder("-keep class com.zorvik.nativelib.BrevantV2 {");
    for (String n : lookups.natives) explicit.append(" native int ").append(n).append("(...);");
    explicit.append(" }\n-keep class com.zorvik.nativelib.BrevantV2$BrevantResult {");
    for (String n : lookups.fields) explicit.append(" int ").append(n).append(';');
    explicit.append(" }\n-keep class com.zorvik.nativelib.BrevantV2$OCRLine {");
    explicit.append(" java.lang.String text; }");
    assertEquals(new ArrayList<String>(), unkept(lookups, new Rules(explicit.toString())));
  }
}
