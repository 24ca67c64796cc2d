#!/usr/bin/env ruby
# calculator.rb: calls the Ruby calculator's CalculatorComponent from a Ruby script.
#
#   ORVANE_SCACPP=<install> ORVANE_SCACPP_ROOT=<install>/ruby-samples/Calculator \
#   ORVANE_SCACPP_COMPONENT=RubyCalculator ruby calculator.rb div 22 7
require File.join(ENV.fetch('ORVANE_SCACPP'), 'extensions/ruby/lib/liborvane_sca_ruby.so')

operation, a, b = ARGV
unless %w[add sub mul div].include?(operation) && a && b
  warn 'usage: calculator.rb add|sub|mul|div <a> <b>'
  exit 2
end

begin
  calculator = SCA.locateService('CalculatorComponent/CalculatorService')
  puts "#{operation}(#{a}, #{b}) = #{calculator.send(operation, Float(a), Float(b))}"
rescue ArgumentError => e
  warn "calculator.rb: #{e.message}"
  exit 2
rescue RuntimeError => e
  warn e.message
  exit 1
end
